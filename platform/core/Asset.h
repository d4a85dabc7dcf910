#pragma once
// Base of data assets loaded from the assets folder (settings modules, entity templates,
// audio clips). The resource set owns every asset for the whole run.

#include <string>

#include "platform/core/Object.h"

namespace nw {

class Asset : public Object {
public:
    // Resource path: the file's path under assets/resources without its extension.
    const std::string& GetPath() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    std::string GetObjectName() const override { return path_; }

private:
    std::string path_;
};

}  // namespace nw
