#include "pg_session.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace servertest {

PgSession::PgSession(const std::string& url) : _connection(PQconnectdb(url.c_str())) {}

PgSession::~PgSession() { PQfinish(_connection); }

bool PgSession::Exec(const std::string& sql) {
  PGresult* result = PQexec(_connection, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (!ok) ADD_FAILURE() << sql << ": " << PQerrorMessage(_connection);
  PQclear(result);
  return ok;
}

}  // namespace servertest
