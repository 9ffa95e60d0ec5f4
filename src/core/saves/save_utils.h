// The program's main save file: the player's on a client, the server's own on a server.
#pragma once

#include "core/saves/save_file.h"

namespace pimlet {

class SaveUtils {
public:
    // Part of the file's name: a new number starts a new file.
    static constexpr int SAVE_VERSION = 5;

    // For a caller that must know whether a load or a save worked.
    static SaveFile& File();

    static std::string SaveFilePath() { return File().FilePath(); }
    static bool ReadFailed() { return File().ReadFailed(); }
    static bool KeyExists(std::string_view key) { return File().KeyExists(key); }
    static void DeleteKey(std::string_view key) { File().DeleteKey(key); }

    template <class T>
    static T Load(std::string_view key) {
        return File().Load<T>(key);
    }

    // The fallback stands for a key that is absent, which is no error, and for one that cannot be read, which is
    // logged.
    template <class T>
    static T LoadOr(std::string_view key, T fallback) {
        return KeyExists(key) ? File().TryLoad<T>(key).value_or(std::move(fallback)) : fallback;
    }

    template <class T>
    static void Save(std::string_view key, const T& value) {
        File().Save(key, value);
    }

    // For what players can make a server save as often as they like.
    template <class T>
    static void SaveInBackground(std::string_view key, T value) {
        File().SaveInBackground({{key, std::move(value)}});
    }

    // Tells the player in the chat log.
    static void WarnIfReadFailed();
};

} // namespace pimlet
