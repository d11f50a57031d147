#pragma once
// Running numbers (通し番号): one counter per project, in 通し番号テーブル, shared by stock,
// warehousing and shipment rows. They are display numbers, never keys.

class nsDAODataBase;

namespace Tavrel {

// Draws the next number from the open project's counter and raises the counter, in one
// transaction, so that two copies of the program never receive the same number. A null
// counter gives 0. -1 when the counter cannot be read (no row, or more than one) or cannot
// be raised; the counter is then unchanged.
int GetSerialNumber();
// The same on another connection to a project database.
int GetSerialNumber(nsDAODataBase& db);
// The first of count consecutive numbers, drawn and the counter raised past them at once.
int GetSerialNumbers(int count);
int GetSerialNumbers(nsDAODataBase& db, int count);

} // namespace Tavrel
