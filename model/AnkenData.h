#pragma once
// The record of one registered stock project; its values live in the project's own
// section of the settings store, named by its symbol.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <QString>

#include <utility>
#include <vector>

class ClsAnkenData {
public:
    UnicodeString symbol;           // names the project's settings section
    UnicodeString NAME;             // display name
    UnicodeString DIR;              // project folder
    UnicodeString SELECT_FOLDERSET; // FSID of the folder set selected last
    nsLong SELECT_FOLDER;           // ID of the folder selected last
    UnicodeString SELECT_GOODSTURN; // goods number selected last
    double LAST_BKTIME = 0;         // time of the last backup, 0 for none
    // The values as this copy last read or wrote them, in their stored form (name, text):
    // Tavrel::ModifyAnken writes only those that differ. Empty for a record made in memory,
    // all of whose values are its own.
    std::vector<std::pair<QString, QString>> storedValues_;
};
