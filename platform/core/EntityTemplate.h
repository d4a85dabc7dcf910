#pragma once
// A reusable entity tree from level data, instantiated by name with overrides.

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/DataNode.h"

namespace nw {

class Entity;

class EntityTemplate final : public Asset {
public:
    EntityTemplate(DataNode root, std::string file)
        : root_(std::move(root)), file_(std::move(file)) {}
    // The entity description (an object with "name", "components", "children", ...).
    const DataNode& GetRoot() const { return root_; }
    // Replaces the description (the file was read again); instances made later follow it.
    void SetRoot(DataNode root) { root_ = std::move(root); }
    // File it was read from, for messages.
    const std::string& GetFile() const { return file_; }
    // Name of the root entity.
    std::string GetEntityName() const { return root_.GetString("name", GetPath()); }
    // True when the root entity lists a component of type name or of a type derived from it.
    bool HasComponent(const std::string& typeName) const;

private:
    DataNode root_;
    std::string file_;
};

}  // namespace nw
