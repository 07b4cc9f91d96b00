/*
 * Reads every row of the vault table and of the log table into vectors, converting each column by
 * its position.
 */
#include "core/store/report_rows.h"

#include "core/store/statement.h"

namespace arkelon {

std::vector<DetailRow> readDetailRows(sqlite3* db, std::string_view order) {
    const std::string sql =
        "select name, keyword, date, revision, category, label, regsize from vault order by " + std::string(order);
    Statement rows(db, sql.c_str());
    std::vector<DetailRow> found;
    // Seven columns per row, taken by position in the select's order.
    while (rows.nextRow(7))
        found.push_back({rows.text(0), rows.text(1), rows.text(2), rows.integer(3), rows.text(4), rows.text(5),
                         rows.integer(6)});
    return found;
}

std::vector<LogRow> readLogRows(sqlite3* db) {
    // The columns come in another order than the report writes them.
    Statement rows(db, "select computer, date, vault, action, user from log order by date ASC");
    std::vector<LogRow> found;
    while (rows.nextRow(5)) {
        LogRow row;
        row.computer = rows.text(0);
        row.date = rows.text(1);
        row.vault = rows.text(2);
        row.action = rows.text(3);
        row.user = rows.text(4);
        found.push_back(std::move(row));
    }
    return found;
}

}  // namespace arkelon
