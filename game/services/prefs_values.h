#pragma once
// Saved values under one preferences key each; every write saves the store at once.

#include <string>

namespace Brightkit {

// A switch saved as 1 (on) or 0 (off). Made with a default: an absent key gets it at once.
class PrefsBool {
public:
    PrefsBool(std::string prefsName, bool defaultValue);

    // The stored integer is 1 (an absent key reads false).
    bool Get() const;
    void Set(bool value);
    bool IsExist() const;
    const std::string& Name() const { return _prefsName; }

private:
    std::string _prefsName;
};

class PrefsString {
public:
    explicit PrefsString(std::string prefsName) : _prefsName(std::move(prefsName)) {}

    // Empty when absent.
    std::string Get() const;
    void Set(const std::string& value);

private:
    std::string _prefsName;
};

// Authored values that scenes may hold; no code reads them.
struct BoolVariableAsset {
    bool IsActive = false;
};
struct FloatVariableAsset {
    float Value = 0;
};

}  // namespace Brightkit
