#pragma once
// The catalogue of every registered type for level designers: components, assets, records,
// objects and enumerations with each field's type and default and the operations level data
// may call, as Markdown. docs/components.md is this text (scripts/describe-types.sh writes it).

#include <string>

namespace nw {

// The catalogue of the types registered so far (call after RegisterAllTypes).
std::string DescribeTypesMarkdown();

}  // namespace nw
