#pragma once
// The ad-mediation SDK's remote variables: names with string values that the server may or
// may not supply.

#include <string>

namespace nw {

class IRemoteVariableService {
public:
    virtual ~IRemoteVariableService() = default;
    // The server's value of name, or defaultValue when it supplies none.
    virtual std::string GetString(const std::string& name, const std::string& defaultValue) = 0;
};

}  // namespace nw
