#pragma once
// Recursive-descent parser of the Jet SQL dialect. It reads the statement into a syntax tree and
// refuses what it does not know with vb::Error: the engine's syntax error number for the clause
// (3075 in an expression, 3131 in FROM, ...) and a message that names the token.
#include "platform/jet/sqlsyntax.h"

#include <QString>

namespace jet::sql {

struct ParsedStatement {
    Statement statement;
    int parameterCount = 0;  // the "?" placeholders
};

// Throws vb::Error 3360 when expressions or queries nest deeper than maxNesting.
ParsedStatement parseStatement(const QString& statement);
ExprPtr parseExpression(const QString& expression);
QList<OrderItem> parseOrderList(const QString& orderList);

// #m/d/yyyy#, #yyyy-mm-dd#, either with a time, or a time alone, as a date serial.
std::optional<double> dateLiteralSerial(const QString& text);

}  // namespace jet::sql
