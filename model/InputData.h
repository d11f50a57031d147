#pragma once
// Remembered inputs: the values typed into an input field, per field key, offered again
// newest first. Kept in データ入力 and mirrored in Inpts (model/Globals.h).
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

#include <vector>

struct InputData {
    UnicodeString KEY;   // the input field
    UnicodeString VALUE; // the value typed
    UnicodeString RANK;  // time of its last use, "yyyymmddhhnnss"
};

// At most one entry per KEY and VALUE.
class ClsInputDataList {
public:
    // Empties the list and reads データ入力 into it; false when the table cannot be read.
    [[nodiscard]] bool Load();
    // Remembers a value (an empty one is not), or stamps it again when it is known.
    void AddInputData(const UnicodeString& key, const UnicodeString& value);
    // Forgets a value; nothing when it is not remembered.
    void DeleteInputData(const UnicodeString& key, const UnicodeString& value);
    // Clears `list` and adds the remembered values of the key, newest first.
    void GetInputDataList(const UnicodeString& key, TStrings* list) const;
    // Where an older version kept the remembered inputs.
    static UnicodeString GetFilePath();

    const std::vector<InputData>& Items() const { return items_; }

private:
    std::vector<InputData> items_;
};
