#pragma once
// Remote variables read from a local JSON file (SdkSettings::GetRemoteVariablesFile), an
// object of names to values: strings as they are, numbers and booleans as their JSON text
// ("2", "2.5", "true"); null counts as not supplied. The file is read on the first query; a
// missing file supplies nothing, a malformed one is reported with its path and supplies
// nothing.

#include <map>
#include <string>

#include "platform/sdk/IRemoteVariableService.h"

namespace nw {

class LocalRemoteVariables : public IRemoteVariableService {
public:
    std::string GetString(const std::string& name, const std::string& defaultValue) override;
    // Reads the file again on the next query.
    void Reload() { loaded_ = false; }

private:
    void Load();

    bool loaded_ = false;
    std::map<std::string, std::string> values_;
};

}  // namespace nw
