// The columns a character takes in a terminal, by its Unicode East Asian
// Width: the wide and fullwidth letters (Chinese, Japanese, Korean) two,
// combining marks and other characters that join the one before them none,
// everything else one.
#pragma once

// 0, 1 or 2.
int ColumnWidth(char32_t c);
