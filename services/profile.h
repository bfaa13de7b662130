#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// The profile format of the settings file: "[Section]" lines, each followed by "Key=Value" lines.
// Section and key names match without regard to case, and the first matching section, and in it
// the first matching key, is the one that counts. Lines end in CR LF or LF; a line that is neither
// a section nor a key (a comment starting with ';', a stray word) is skipped. Bytes are text in
// Latin-1, so every byte of a file keeps its place through a read and a write. A UTF-8 byte-order
// mark at the very start is skipped by both, and kept by the writer.

// The value of key in section, with the blanks around it and one pair of matching quotes removed;
// nullopt when the section or the key is missing.
std::optional<QByteArray> FindProfileValue(QByteArrayView content, QByteArrayView section, QByteArrayView key);

// content with key set to value in section. An existing key line keeps everything up to its value;
// a new key goes after the last key line of the section; a new section goes at the end. Every other
// byte, line endings included, stays as it was, and new lines take the file's line ending.
QByteArray SetProfileValue(QByteArrayView content, QByteArrayView section, QByteArrayView key, QByteArrayView value);

// content without key in section: every line of that key in the first matching section goes,
// line ending included, and every other byte stays as it was.
QByteArray RemoveProfileKey(QByteArrayView content, QByteArrayView section, QByteArrayView key);
