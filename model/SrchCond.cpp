/*
 * Copies a whole condition by assignment, then restores the target's own ID.
 */
#include "model/SrchCond.h"

void ClsSrchCond::_CopyMe(const ClsSrchCond& other)
{
    if (&other == this)
        return;
    const UnicodeString keptID = SrchID;
    *this = other;
    SrchID = keptID;
}
