#pragma once

#include <QString>

namespace dictionary {

struct LookupResult
{
    bool found = false;
    QString meaning;
};

// Finds a word in the dictionary file at path: case-insensitive, exact otherwise. Every
// failure (no file, damaged file, a word with no bucket) is a quiet not-found with an empty
// meaning. Opens and closes the file on each call and keeps nothing between calls.
LookupResult LookupWord(const QString &path, const QString &word);

} // namespace dictionary
