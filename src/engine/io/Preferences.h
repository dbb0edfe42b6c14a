// The key-value preference store: integers, floats and strings in one SQLite file in the persistent
// folder. Every write is committed at once, so a value survives a crash or a restart; a write the
// file cannot take (a full disk) is kept in memory, logged once and written with a later write.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

class Preferences {
public:
    // Opens (creating) the store file; until then the first use opens
    // persistentDataPath + "/preferences.db".
    // Nothing here throws: a store that cannot be opened or written answers from memory.
    static void Open(const std::string& file);
    // Writes what is waiting if it can; what the file still cannot take is dropped.
    static void Close();

    static void SetInt(const std::string& key, std::int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // A key stored with another type reads as the default, as does a missing key.
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

} // namespace engine
