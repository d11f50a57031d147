#pragma once
// The column settings of the three configurable grids: each settings table read over the
// installation defaults into its working vector (DSets, OSets, GSets of model/FldDef.h),
// the columns laid out, the vector written back, and the stock grid's row height.
namespace Tavrel {

// Fill the vector from the defaults and, with `defaults` false, the settings table.
// -1 when the table cannot be read (the vector then holds the defaults, not laid out);
// 1 with `defaults` true; otherwise the layout's result, the grid's column count.
int ReadDSets(bool defaults);
int ReadOSets(bool defaults);
int ReadGSets(bool defaults);

// Renumber the ranks 1..N and give each shown column its grid column from 1 (column 0 is
// the grid's fixed column); 1 + the number of shown columns.
int SetColFromDSets();
int SetColFromOSets();
// Give the goods master grid's columns from 0 in rank order from 0; the number of shown
// columns. Ranks are not renumbered.
int SetColFromGSets();

// Store, in one transaction, all or nothing, the fields of the entries that differ from the
// vector as this copy last read or wrote it (every field after a read of the defaults alone):
// a dragged width writes the width, a changed name the name, a shown flag the flag; a field
// another copy changed and this copy did not keeps that change. When this copy moved columns,
// the move is applied onto the order stored now, read under the write lock, and the ranks
// that changed are written, so that no two columns share a rank. A column without a row is
// stored whole; rows that name no column of the grid are dropped.
[[nodiscard]] bool WriteDSets();
[[nodiscard]] bool WriteOSets();
[[nodiscard]] bool WriteGSets();

// The stock grid's row height: the photo row height while a photo column is shown.
int GetRowHeightFromDSets();
[[nodiscard]] bool IsImageColExsist();

} // namespace Tavrel
