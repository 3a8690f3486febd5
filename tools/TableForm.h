// SPDX-License-Identifier: MIT
// The --csv and --tsv forms: a header row of field paths, then one row per
// file. CSV quotes a cell holding a comma, a double quote or a line break
// (RFC 4180: in double quotes, a double quote doubled); TSV cannot quote,
// so a tab, line break or backslash in a cell is written \t, \n, \r, \\.
// Rows end in a line feed.
#pragma once

#include "FieldPaths.h"

#include <string>
#include <vector>

enum class TableKind { Csv, Tsv };

// One cell of the form, quoted or escaped as above.
std::string TableCell(TableKind kind, const std::string& str);

// The fields of a table when --fields names none.
std::vector<FieldPath> DefaultTableFields();

std::string TableHeader(TableKind kind, const std::vector<FieldPath>& vPaths);
std::string TableRow(TableKind kind, const Json& jFile, const std::vector<FieldPath>& vPaths);
