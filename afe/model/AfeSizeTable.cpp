/*
 * Keeps the size rows in code order, with a second copy sorted by rated current that is built on
 * first use.
 */
#include "afe/model/AfeSizeTable.h"

#include <mutex>

const AfeSizeRow AfeSizeTable[kAfeSizeRows] = {
    {489, 212, 424, {100, 10, 700, 750}, "1.5-3.0A"},      {985, 424, 849, {100, 10, 700, 750}, "3.0-6.0A"},
    {1642, 707, 1414, {100, 10, 700, 750}, "5.0-10A"},     {1833, 849, 1697, {100, 10, 700, 750}, "6.0-12A"},
    {3667, 1414, 2828, {100, 10, 700, 750}, "10-20A"},     {6111, 2828, 5657, {100, 10, 700, 750}, "20-40A"},
    {10890, 4950, 9899, {50, 10, 700, 750}, "35-70A"},     {14559, 6364, 12728, {50, 10, 700, 750}, "45-90A"},
    {23016, 10607, 21213, {50, 10, 700, 750}, "75-150A"},  {38985, 14142, 35355, {50, 10, 850, 850}, "100-200A"},
    {59975, 21213, 53033, {40, 10, 850, 850}, "150-300A"}, {78955, 28284, 70710, {25, 10, 850, 850}, "200-400A"},
};

namespace {

DriveSizeRecord g_sorted[kAfeSizeRows];
const DriveSizeTableDescriptor g_table{AfeSizeTable, g_sorted, kAfeSizeRows};
std::once_flag g_sortedOnce;

// Concurrent first callers wait here until the copy is complete. A direct AfeSortSizeTable call
// does not set the flag, so one more sort may follow, with the same result.
void EnsureSorted() {
  std::call_once(g_sortedOnce, [] { AfeSortSizeTable(); });
}

}  // namespace

void AfeSortSizeTable() { SortDriveSizeRows(AfeSizeTable, g_sorted, kAfeSizeRows); }

const DriveSizeTableDescriptor& AfeSizeTableDescriptor() {
  EnsureSorted();
  return g_table;
}

const AfeSizeRow* AfeFindSizeRow(uint32_t sizeCode) { return DriveSizeRowOf(g_table, sizeCode); }

int32_t AfeSizeRowPosition(uint32_t sizeCode) { return DriveSizeRowPosition(AfeSizeTableDescriptor(), sizeCode); }
