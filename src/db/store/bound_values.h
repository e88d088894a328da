#pragma once
// Internal to db/store. What a row reads back as, for the records that are built from
// the values just bound instead of being read back. Must never be used for a value it
// does not describe.

#include "db/files/path_facts.h"
#include "db/records.h"

namespace corvanta {

// A REAL column keeps a whole number as an integer, so -0.0 reads back as 0.0. (NaN is
// bound as NULL, which every REAL column of the schema refuses at the insert.)
inline double stored_real(double value) { return value == 0.0 ? 0.0 : value; }

// The row readers refuse a text that is not valid UTF-8; a row holding one must be read
// back to answer what they answer.
inline bool reads_back_unchanged(const OptText& text) { return !text || is_valid_utf8(*text); }

}  // namespace corvanta
