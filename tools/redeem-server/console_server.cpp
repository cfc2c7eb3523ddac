/*
 * Serves the operators' console: HTML pages and forms for signing in, going through submissions,
 * deciding them and exporting payouts. Bind creates the server and its routes and must come before
 * Listen. Each request passes the wrapper made in On, which sets the security headers, reads a
 * POST's form from its body and lets Admit check session, form token and role before a handler
 * runs. Handlers share one Visit per request and answer through it, reading from the two stores.
 * Views of full accounts, decisions, threshold changes and sign-ins are tied to an audit entry
 * naming the operator and the address.
 */
#include "console_server.h"

#include <httplib.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "admin_command.h"
#include "console_store.h"
#include "exception_text.h"
#include "http_listener.h"
#include "password_hash.h"
#include "platform/core/decimal_text.h"
#include "platform/core/log.h"
#include "queue_query.h"
#include "submission_store.h"

namespace redeemserver {
namespace {

constexpr const char* kSessionCookie = "mc_session";
constexpr const char* kLoginCookie = "mc_login";
constexpr size_t kTokenBytes = 32;
// Longest password that is put through the hash at sign-in; a longer one gets the answer for a
// wrong one.
constexpr size_t kLongestField = 1024;
// Upper bound on the submissions one form may reveal or decide, and the 200 named in those
// messages.
constexpr size_t kMostIds = 200;
// How many related submissions the detail page asks for in each of its two lists.
constexpr int kListed = 50;
// Writing last_seen at most this often keeps page views from writing on every request.
constexpr int64_t kTouchSeconds = 30;
// Nothing loads unless it is listed: styles and images come from the console itself, scripts not
// at all, so markup that slipped into a page could not run any.
constexpr const char* kSecurityPolicy =
    "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; frame-ancestors 'none'; "
    "base-uri 'none'";

// Compared against when the name is unknown, so a wrong name costs the same time as a wrong password.
const std::string& DecoyHash() {
  static const std::string hash =
      PasswordHash::Make("decoy password", PasswordHash::kDefaultCost).value_or("");
  return hash;
}

// Walks the Cookie header pair by pair and returns the first exact match, or an empty text, which
// callers treat as no cookie.
std::string CookieValue(const httplib::Request& req, const std::string& name) {
  const std::string header = req.get_header_value("Cookie");
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find(';', at);
    if (end == std::string::npos) end = header.size();
    std::string pair = header.substr(at, end - at);
    const size_t first = pair.find_first_not_of(' ');
    pair = first == std::string::npos ? "" : pair.substr(first);
    // The = must follow the name directly, so a cookie called mc_session2 does not pass for
    // mc_session.
    if (pair.size() > name.size() && pair.compare(0, name.size(), name) == 0 && pair[name.size()] == '=')
      return pair.substr(name.size() + 1);
    at = end + 1;
  }
  return "";
}

std::string FormValue(const httplib::Params& form, const std::string& name) {
  auto found = form.find(name);
  return found != form.end() ? found->second : "";
}

// A form sends one id field for each ticked row; the multimap keeps equal keys in the order they
// were inserted, so the results follow the form.
std::vector<std::string> FormValues(const httplib::Params& form, const std::string& name) {
  std::vector<std::string> values;
  auto [begin, end] = form.equal_range(name);
  for (auto it = begin; it != end; ++it) values.push_back(it->second);
  return values;
}

std::string ShortNumber(double value) { return platform::DecimalText::Shortest(value); }

}  // namespace

// What one request carries from On through Admit to its handler. The viewer and tokenHash are
// filled by Admit and stay empty on pages open to everybody.
struct ConsoleServer::Visit {
  const httplib::Request& req;
  httplib::Response& res;
  std::string address;
  httplib::Params form;  // a POST's fields (the body only, never the query)
  ConsoleView::Viewer viewer;
  std::string tokenHash;
};

ConsoleServer::ConsoleServer(ConsoleOptions options, SubmissionStore& store,
                             std::unique_ptr<ConsoleStore> console, Context context)
    : _options(std::move(options)),
      _store(store),
      _console(std::move(console)),
      _context(std::move(context)) {}

ConsoleServer::~ConsoleServer() { Stop(); }

// Collects currency and price of the items in a configuration document. Blocks or items of another
// shape are skipped, and a text that is not a JSON object gives an empty list.
std::vector<CatalogueItem> ConsoleServer::CatalogueOf(const std::string& document) {
  std::vector<CatalogueItem> items;
  auto parsed = nlohmann::json::parse(document, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("data") || !parsed["data"].is_object()) return items;
  const auto& blocks = parsed["data"].value("mulit_currency", nlohmann::json::array());
  if (!blocks.is_array()) return items;
  for (const auto& block : blocks) {
    if (!block.is_object() || !block.contains("item_configs") || !block["item_configs"].is_array()) continue;
    const std::string currency = block.value("currency", "");
    for (const auto& item : block["item_configs"]) {
      if (!item.is_object() || !item.contains("value") || !item["value"].is_string()) continue;
      // Prices are strings in the document. Text without a number reads as 0 and is dropped with
      // the other prices that are not positive, as are infinity and NaN.
      double value = std::strtod(item["value"].get<std::string>().c_str(), nullptr);
      if (value > 0 && std::isfinite(value)) items.push_back({currency, value});
    }
  }
  return items;
}

std::string ConsoleServer::Url() const { return "http://" + _options.bind + ":" + std::to_string(_port); }

bool ConsoleServer::Bind(std::string* error) {
  _server = std::make_unique<httplib::Server>();
  // The server takes ownership of the pool. Eight threads bound how many requests, and so how many
  // password hashes, run at once.
  _server->new_task_queue = [] { return new httplib::ThreadPool(8); };
  // Larger bodies are turned away by the library before a handler sees them.
  _server->set_payload_max_length(size_t{64} * 1024);
  _server->set_keep_alive_timeout(5);
  _server->set_read_timeout(5, 0);
  _server->set_write_timeout(5, 0);
  _server->set_tcp_nodelay(true);
  Route();
  // Yields the port actually bound, which Url needs when the options ask for port 0, meaning any
  // free one.
  _port = HttpListener::Bind(*_server, _options.bind, _options.port);
  if (_port > 0) return true;
  if (error) *error = "cannot bind the console port " + _options.bind + ":" + std::to_string(_options.port);
  return false;
}

bool ConsoleServer::Listen() { return _server->listen_after_bind(); }

bool ConsoleServer::Running() const { return _server && _server->is_running(); }

void ConsoleServer::Stop() {
  // There is no server before Bind, and the destructor calls this in any case.
  if (_server) _server->stop();
}

// Wraps a handler so that no route can go without the headers, the form check and Admit. A new
// page needs only its line in Route, with the right Need.
void ConsoleServer::On(const char* method, const char* path, Need need, Handler handler) {
  auto serve = [this, need, handler](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Content-Security-Policy", kSecurityPolicy);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
    // Pages show accounts and form tokens, so neither the browser nor a proxy may keep a copy.
    res.set_header("Cache-Control", "no-store");
    if (_options.behindTls) res.set_header("Strict-Transport-Security", "max-age=31536000");
    Visit visit{req, res, PeerAddress(req), {}, {}, {}};
    if (req.method == "POST") {
      // Only the start is compared, as browsers may add a charset after the type.
      if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) {
        Html(visit, 415,
             ConsoleView::Message(nullptr, "Not a form", "The console takes its own forms only."));
        return;
      }
      httplib::detail::parse_query_text(req.body, visit.form);
    }
    // Admit has already written the refusal or the redirect, so the handler must not run.
    if (!Admit(visit, need)) return;
    (this->*handler)(visit);
  };
  if (std::string(method) == "GET")
    _server->Get(path, serve);
  else
    _server->Post(path, serve);
}

void ConsoleServer::Route() {
  On("GET", "/console.css", Need::Nobody, &ConsoleServer::Stylesheet);
  On("GET", "/login", Need::Nobody, &ConsoleServer::LoginForm);
  On("POST", "/login", Need::Nobody, &ConsoleServer::Login);
  On("POST", "/logout", Need::Operator, &ConsoleServer::Logout);
  On("GET", "/", Need::Operator, &ConsoleServer::Home);
  On("GET", "/queue", Need::Operator, &ConsoleServer::Queue);
  On("GET", "/submission", Need::Operator, &ConsoleServer::ShowSubmission);
  // Showing an account is a POST because it writes an audit line: it needs the form token, and a
  // mere link cannot set it off.
  On("POST", "/reveal", Need::Operator, &ConsoleServer::Reveal);
  On("POST", "/decide", Need::Operator, &ConsoleServer::Decide);
  On("GET", "/audit", Need::Operator, &ConsoleServer::AuditTrail);
  On("GET", "/config", Need::Operator, &ConsoleServer::Configuration);
  On("POST", "/settings", Need::Admin, &ConsoleServer::SaveSettings);
  On("GET", "/operators", Need::Admin, &ConsoleServer::Operators);
  On("POST", "/operators", Need::Admin, &ConsoleServer::AddOperator);
  On("POST", "/export", Need::Admin, &ConsoleServer::Export);
  // The library calls this for error statuses, also when a handler has set one; a response that
  // has a body is left alone. A path without a route never passes On, so the policy header is set
  // here too.
  _server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    res.set_header("Content-Security-Policy", kSecurityPolicy);
    res.set_content(ConsoleView::Message(nullptr, "Not here", "No such page."), "text/html; charset=utf-8");
  });
  // The details go to the log, and the browser gets a fixed text that tells nothing about the
  // inside.
  _server->set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, const std::exception_ptr& error) {
        platform::Log::Error("console: " + req.method + " " + req.path + " failed: " + ExceptionText(error));
        res.status = 500;
        res.set_content("internal error", "text/plain");
      });
}

std::string ConsoleServer::PeerAddress(const httplib::Request& req) const {
  if (_options.trustProxy && req.has_header("X-Forwarded-For")) {
    std::string chain = req.get_header_value("X-Forwarded-For");
    // Each proxy appends the peer it saw, so of "a, b" only "b" was written by the proxy in front;
    // what stands before it may come from the client.
    std::string last = chain.substr(chain.rfind(',') == std::string::npos ? 0 : chain.rfind(',') + 1);
    const size_t first = last.find_first_not_of(' ');
    // Cut to 64 characters, since the value ends up in the audit trail and in the sign-in count. A
    // blank last entry falls back to the socket's peer.
    if (first != std::string::npos) return last.substr(first, 64);
  }
  return req.remote_addr;
}

std::string ConsoleServer::Cookie(const std::string& name, const std::string& value, int maxAge,
                                  const std::string& path) const {
  std::string cookie = name + "=" + value + "; Path=" + path + "; HttpOnly; SameSite=Strict";
  // A negative age leaves Max-Age out, which makes a cookie that ends with the browser session; 0
  // makes the browser delete it. Deleting works only with the same name and path the cookie was
  // set with.
  if (maxAge >= 0) cookie += "; Max-Age=" + std::to_string(maxAge);
  if (_options.behindTls) cookie += "; Secure";
  return cookie;
}

void ConsoleServer::Html(Visit& visit, int status, const std::string& page) {
  visit.res.status = status;
  visit.res.set_content(page, "text/html; charset=utf-8");
}

AuditEntry ConsoleServer::AuditOf(const Visit& visit, const std::string& action, const std::string& reviewId,
                                  const std::string& detail) const {
  return {_context.nowSeconds(), visit.viewer.name, action, reviewId, detail, visit.address};
}

// Checks in order: a session cookie, a stored session, the idle time, the form token of a POST,
// and the role. A refusal leaves a finished response and returns false.
bool ConsoleServer::Admit(Visit& visit, Need need) {
  if (need == Need::Nobody) return true;
  const bool post = visit.req.method == "POST";
  auto refuse = [&](int status, const std::string& why) {
    // A page view without a session goes to the sign-in form. A POST gets a message instead, since
    // a redirect would drop what was entered without a word.
    if (!post && status == 401) {
      visit.res.status = 303;
      visit.res.set_header("Location", "/login");
      return false;
    }
    Html(visit, status,
         ConsoleView::Message(visit.viewer.name.empty() ? nullptr : &visit.viewer, "Refused", why));
    return false;
  };
  const std::string token = CookieValue(visit.req, kSessionCookie);
  if (token.empty()) return refuse(401, "Sign in first.");
  // The store is only ever given the hash of the token, so its contents cannot be used as a
  // cookie.
  visit.tokenHash = PasswordHash::Sha256Hex(token);
  const int64_t now = _context.nowSeconds();
  auto session = _console->FindSession(visit.tokenHash, now);
  if (!session) return refuse(401, "Your session has ended; sign in again.");
  // lastSeen may lag behind the latest request by up to kTouchSeconds, so idleSeconds has to stay
  // well above that. The stale row is deleted, which ends the session for good.
  if (now - session->lastSeen > _options.idleSeconds) {
    _console->DeleteSession(visit.tokenHash);
    return refuse(401, "Your session has ended; sign in again.");
  }
  if (now - session->lastSeen >= kTouchSeconds) _console->TouchSession(visit.tokenHash, now);
  // Set before the next two checks, so that their refusals are shown as a page of the signed-in
  // operator.
  visit.viewer = {session->operatorName, session->role, session->csrf};
  // The token was handed out inside the console's own pages, so a form posted by another site,
  // which cannot read them, lacks it. Being part of the session, it stays good for all open tabs.
  if (post && !PasswordHash::SameText(FormValue(visit.form, "csrf"), session->csrf))
    return refuse(403, "This form is out of date or did not come from this console; open the page again.");
  if (need == Need::Admin && session->role != OperatorRole::Admin)
    return refuse(403, "Only admins may do this.");
  return true;
}

void ConsoleServer::Stylesheet(Visit& visit) { visit.res.set_content(ConsoleView::Stylesheet(), "text/css"); }

void ConsoleServer::LoginForm(Visit& visit) {
  // The sign-in form's token is tied to a cookie of its own (there is no session yet).
  const std::string token = PasswordHash::RandomHex(kTokenBytes);
  // Valid for an hour and sent back only under /login. Login compares it with the copy in the
  // form's hidden field.
  visit.res.set_header("Set-Cookie", Cookie(kLoginCookie, token, 3600, "/login"));
  Html(visit, 200, ConsoleView::Login(token, ""));
}

void ConsoleServer::Login(Visit& visit) {
  const std::string expected = CookieValue(visit.req, kLoginCookie);
  const std::string name = FormValue(visit.form, "name");
  const std::string password = FormValue(visit.form, "password");
  // Every failed try gets a fresh token in both cookie and form, so the page shown can be
  // submitted again directly.
  auto again = [&](int status, const std::string& message) {
    const std::string token = PasswordHash::RandomHex(kTokenBytes);
    visit.res.set_header("Set-Cookie", Cookie(kLoginCookie, token, 3600, "/login"));
    Html(visit, status, ConsoleView::Login(token, message));
  };
  // An absent cookie is refused first, as an empty field would otherwise match the empty expected
  // value.
  if (expected.empty() || !PasswordHash::SameText(FormValue(visit.form, "csrf"), expected))
    return again(403, "The sign-in form was out of date; try again.");
  // Refused before the attempt is counted and before any hashing. The wording is that of a wrong
  // password, so it tells nothing about the name.
  if (name.empty() || name.size() > 64 || password.size() > kLongestField)
    return again(401, "Wrong name or password.");
  const int64_t now = _context.nowSeconds();
  // The attempt is counted before the password is checked, so a burst of tries at once cannot pass
  // the limit between a count and its record.
  auto attempt = _console->RecordAttempt(name, visit.address, now, now - _options.attemptWindowSeconds);
  if (!attempt) return again(500, "The console cannot check sign-ins right now.");
  // Two limits work side by side: the one by name slows guessing at a single operator, the one by
  // address slows one peer trying many names. The latter is higher because several operators may
  // share an address.
  if (attempt->failuresByName > _options.failuresPerName ||
      attempt->failuresByAddress > _options.failuresPerAddress) {
    platform::Log::Info("console: sign-in for " + name + " from " + visit.address +
                        " held back by the limit");
    return again(429, "Too many failed sign-ins; try again in " +
                          std::to_string(_options.attemptWindowSeconds / 60) + " minutes.");
  }
  auto account = _console->FindOperator(name);
  // Verify must stand before the test of account: the other way round, an unknown name would skip
  // the hash and answer faster than a known one.
  const bool ok = PasswordHash::Verify(password, account ? account->passwordHash : DecoyHash()) && account;
  // AuditOf takes the operator from the viewer, and there is no session yet to fill it, so the
  // audit line carries the name that was tried.
  visit.viewer.name = name;
  if (!ok) {
    _console->Audit(AuditOf(visit, "sign-in-failed", "", ""));
    return again(401, "Wrong name or password.");
  }
  // Both values are new at each sign-in, so nothing the browser held before becomes a signed-in
  // session.
  const std::string token = PasswordHash::RandomHex(kTokenBytes);
  const std::string csrf = PasswordHash::RandomHex(kTokenBytes);
  ConsoleSession session{name, account->role, csrf, now, now + _options.sessionSeconds};
  // The steps run in this order and stop at the first failure. The cookie is sent only after all
  // of them, so a sign-in without its audit line gives the browser no usable session.
  if (token.empty() || csrf.empty() || !_console->MarkSucceeded(attempt->id, name) ||
      !_console->CreateSession(PasswordHash::Sha256Hex(token), session, now) ||
      !_console->Audit(AuditOf(visit, "sign-in", "", "")))
    return again(500, "The console cannot sign you in right now.");
  // The session cookie carries no age, because the server decides when the session ends. The
  // second header is added to the first rather than replacing it, and removes the login cookie.
  visit.res.set_header("Set-Cookie", Cookie(kSessionCookie, token, -1, "/"));
  visit.res.set_header("Set-Cookie", Cookie(kLoginCookie, "", 0, "/login"));
  visit.res.status = 303;
  visit.res.set_header("Location", "/queue");
}

void ConsoleServer::Logout(Visit& visit) {
  // Deleting the row is what ends the session; a copy of the cookie kept elsewhere is useless from
  // then on.
  _console->DeleteSession(visit.tokenHash);
  _console->Audit(AuditOf(visit, "sign-out", "", ""));
  visit.res.set_header("Set-Cookie", Cookie(kSessionCookie, "", 0, "/"));
  visit.res.status = 303;
  visit.res.set_header("Location", "/login");
}

void ConsoleServer::Home(Visit& visit) {
  visit.res.status = 303;
  visit.res.set_header("Location", "/queue");
}

// Built anew from the stored settings on each use, so a changed threshold counts from the next
// page on. When the settings cannot be read, an empty map is passed.
FraudSignals ConsoleServer::Signals() {
  return FraudSignals(*_console, _console->Settings().value_or(std::map<std::string, double>{}),
                      _context.catalogue);
}

void ConsoleServer::Queue(Visit& visit) {
  ConsoleView::Fields fields;
  // Only known parameters are copied, and they go back to the view so that the filter form keeps
  // its values even when the query is refused.
  for (const char* name : QueueQuery::kFields)
    if (visit.req.has_param(name)) fields[name] = visit.req.get_param_value(name);
  // Read turns the fields into a filter and a position to go on from; with a bad field it gives
  // the error shown above an empty list.
  QueueQuery query;
  std::string error;
  if (!query.Read(fields, &error))
    return Html(visit, 400, ConsoleView::Queue(visit.viewer, fields, {}, "", error));
  auto page = _console->Queue(query.Filter(), query.After(), _options.pageSize);
  if (!page)
    return Html(visit, 500, ConsoleView::Queue(visit.viewer, fields, {}, "", "The store cannot answer."));
  FraudSignals signals = Signals();
  std::vector<ConsoleView::Row> rows;
  for (auto& stored : page->rows) {
    // The flags are computed before the row is moved from, so these two lines cannot be merged or
    // swapped.
    auto flags = signals.For(stored);
    rows.push_back({std::move(stored), std::move(flags)});
  }
  // The mark is made for the order in use, as the next page must go on in the same sorting. It is
  // empty on the last page.
  const std::string next = page->next ? QueueQuery::Mark(*page->next, query.Filter().order) : "";
  Html(visit, 200, ConsoleView::Queue(visit.viewer, fields, rows, next, ""));
}

void ConsoleServer::ShowSubmission(Visit& visit) {
  const std::string id = visit.req.get_param_value("id");
  auto found = _console->Find(id);
  if (!found)
    return Html(visit, 500, ConsoleView::Message(&visit.viewer, "Submission", "The store cannot answer."));
  // No value means the store failed, while an empty list means there is no such id; hence 500
  // above and 404 here.
  if (found->empty())
    return Html(visit, 404, ConsoleView::Message(&visit.viewer, "Submission", "No such submission."));
  ShowStored(visit, std::move(found->front()), false);
}

// Shared by the plain detail page and by Reveal, which passes true for revealed after writing its
// audit line. A failed lookup of related submissions leaves that list empty rather than failing
// the page.
void ConsoleServer::ShowStored(Visit& visit, StoredSubmission stored, bool revealed) {
  auto device = _console->DeviceSubmissions(stored.submission.deviceId, kListed)
                    .value_or(std::vector<StoredSubmission>{});
  // The device's list contains the submission itself, which is already on the page. This and the
  // flags need stored intact, so both come before it is moved into the view.
  std::erase_if(device, [&stored](const StoredSubmission& other) { return other.id == stored.id; });
  auto same =
      _console->SameAccountElsewhere(stored.submission, kListed).value_or(std::vector<StoredSubmission>{});
  auto flags = Signals().For(stored);
  Html(visit, 200,
       ConsoleView::Detail(visit.viewer, {std::move(stored), std::move(flags)}, device, same, revealed));
}

void ConsoleServer::Reveal(Visit& visit) {
  const auto ids = FormValues(visit.form, "id");
  if (ids.empty() || ids.size() > kMostIds)
    return Html(visit, 400, ConsoleView::Message(&visit.viewer, "Reveal", "Choose 1 to 200 submissions."));
  // The route is open to reviewers for one account at a time; the stricter rule for several
  // depends on the form, so it is checked here and not in Admit.
  if (ids.size() > 1 && !visit.viewer.Admin())
    return Html(visit, 403,
                ConsoleView::Message(&visit.viewer, "Refused", "Only admins may reveal accounts in bulk."));
  std::vector<StoredSubmission> rows;
  for (const std::string& id : ids) {
    auto found = _console->Find(id);
    // Ids that cannot be found are left out without an audit line, because nothing of them will be
    // shown.
    if (!found || found->empty()) continue;
    // Written before anything is shown: no reveal without its line.
    if (!_console->Audit(AuditOf(visit, "reveal-account", id, ids.size() > 1 ? "bulk" : "")))
      return Html(visit, 500, ConsoleView::Message(&visit.viewer, "Reveal", "Cannot write the audit trail."));
    // Rows are held back until the loop ends. If the audit fails at the third id, the first two
    // have their lines but no account is shown.
    rows.push_back(std::move(found->front()));
  }
  if (rows.empty())
    return Html(visit, 404, ConsoleView::Message(&visit.viewer, "Reveal", "No such submission."));
  // Decided by the number of ids asked for, not found: two ids of which one exists still give the
  // list.
  if (ids.size() > 1) return Html(visit, 200, ConsoleView::Accounts(visit.viewer, rows));
  ShowStored(visit, std::move(rows.front()), true);
}

void ConsoleServer::Decide(Visit& visit) {
  const auto ids = FormValues(visit.form, "id");
  const std::string action = FormValue(visit.form, "action");
  const bool paid = action == "paid";
  // The two actions take their note from different fields, and both need one: a payout its
  // reference, a refusal its reason.
  const std::string note = FormValue(visit.form, paid ? "reference" : "reason");
  auto refuse = [&](const std::string& why) {
    Html(visit, 400, ConsoleView::Message(&visit.viewer, "Decisions", why));
  };
  if (!paid && action != "refused") return refuse("Choose mark paid or mark refused.");
  if (ids.empty() || ids.size() > kMostIds) return refuse("Choose 1 to 200 submissions.");
  if (note.empty() || note.size() > 200)
    return refuse(paid ? "Give the payout reference (up to 200 characters)."
                       : "Give the reason for the refusal (up to 200 characters).");
  std::vector<std::pair<std::string, std::string>> outcomes;
  bool all = true;
  // Each id is decided by itself, so a failure leaves the earlier decisions standing and the later
  // ones are still tried. The page lists the outcome of each.
  for (const std::string& id : ids) {
    AuditEntry audit = AuditOf(visit, paid ? "mark-paid" : "mark-refused", id, note);
    auto result = _store.Decide(id, paid ? SubmissionStatus::Paid : SubmissionStatus::Refused, note, audit);
    all = all && result == SubmissionStore::DecideResult::Done;
    switch (result) {
      case SubmissionStore::DecideResult::Done:
        outcomes.emplace_back(id, paid ? "marked paid" : "marked refused");
        break;
      case SubmissionStore::DecideResult::NotFound: outcomes.emplace_back(id, "no such submission"); break;
      case SubmissionStore::DecideResult::NotPending:
        outcomes.emplace_back(id, "decided already: not changed");
        break;
      case SubmissionStore::DecideResult::Failed:
        outcomes.emplace_back(id, "the store failed: not changed");
        break;
    }
  }
  // A single id that was not changed turns the whole answer into 409, although the others may be
  // done.
  Html(visit, all ? 200 : 409, ConsoleView::Decisions(visit.viewer, outcomes));
}

void ConsoleServer::AuditTrail(Visit& visit) {
  int64_t before = 0;
  const std::string text = visit.req.get_param_value("before");
  if (!text.empty() &&
      std::from_chars(text.data(), text.data() + text.size(), before).ptr != text.data() + text.size())
    return Html(visit, 400, ConsoleView::Message(&visit.viewer, "Audit trail", "before: a line number."));
  auto lines = _console->AuditPage(before, _options.pageSize);
  if (!lines)
    return Html(visit, 500, ConsoleView::Message(&visit.viewer, "Audit trail", "The store cannot answer."));
  // A full page hints at older lines, so its last id becomes the mark for the next page; a shorter
  // one gives 0. With exactly 50 lines and the default size, the next page is simply empty.
  const int64_t next = static_cast<int>(lines->size()) == _options.pageSize ? lines->back().id : 0;
  Html(visit, 200, ConsoleView::Audit(visit.viewer, *lines, next));
}

void ConsoleServer::Configuration(Visit& visit) {
  std::string document = _context.document;
  auto parsed = nlohmann::json::parse(document, nullptr, false);
  // Indented for reading when it parses; otherwise the text is shown as it is.
  if (!parsed.is_discarded()) document = parsed.dump(2);
  Html(visit, 200, ConsoleView::Configuration(visit.viewer, Signals(), _context.settings, document, ""));
}

// Works in two passes: all fields are checked before the first is stored, so one bad number
// changes nothing. Signals is called again for the answer, which then shows the new values.
void ConsoleServer::SaveSettings(Visit& visit) {
  FraudSignals current = Signals();
  std::vector<std::pair<const FraudSignals::Threshold*, double>> changes;
  for (const FraudSignals::Threshold& t : FraudSignals::Thresholds()) {
    const std::string text = FormValue(visit.form, t.name);
    // An empty or absent field leaves its threshold as it is.
    if (text.empty()) continue;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() ||
        !(value >= t.lowest && value <= t.highest))
      return Html(visit, 400,
                  ConsoleView::Message(&visit.viewer, "Configuration",
                                       std::string(t.name) + ": a number from " + ShortNumber(t.lowest) +
                                           " to " + ShortNumber(t.highest)));
    // Unchanged values are left out, so the audit trail gets no line for them and the count in the
    // answer is true.
    if (value != current.Value(t.name)) changes.emplace_back(&t, value);
  }
  for (const auto& [t, value] : changes) {
    AuditEntry audit = AuditOf(
        visit, "set-threshold", "",
        std::string(t->name) + ": " + ShortNumber(current.Value(t->name)) + " -> " + ShortNumber(value));
    // Each threshold is stored with its own audit entry, so those before a failure remain changed.
    if (!_console->PutSetting(t->name, value, audit))
      return Html(visit, 500,
                  ConsoleView::Message(&visit.viewer, "Configuration", "Cannot store the thresholds."));
  }
  std::string document = _context.document;
  Html(visit, 200,
       ConsoleView::Configuration(visit.viewer, Signals(), _context.settings, document,
                                  std::to_string(changes.size()) + " threshold(s) changed."));
}

void ConsoleServer::Operators(Visit& visit) {
  auto operators = _console->Operators();
  if (!operators)
    return Html(visit, 500, ConsoleView::Message(&visit.viewer, "Operators", "The store cannot answer."));
  Html(visit, 200, ConsoleView::Operators(visit.viewer, *operators, ""));
}

void ConsoleServer::AddOperator(Visit& visit) {
  const std::string name = FormValue(visit.form, "name");
  const std::string password = FormValue(visit.form, "password");
  auto role = ParseOperatorRole(FormValue(visit.form, "role"));
  // The first rule broken gives the message. Weakness returns an empty text for an acceptable
  // password, so an empty problem means that all checks passed.
  std::string problem = !IsOperatorName(name) ? "The name takes 1 to 64 letters, digits and . _ @ -."
                        : !role               ? "The role is reviewer or admin."
                        : password != FormValue(visit.form, "password2") ? "The two passwords differ."
                                                                         : PasswordHash::Weakness(password);
  std::optional<std::string> hash;
  if (problem.empty()) {
    hash = PasswordHash::Make(password);
    if (!hash) problem = "Cannot hash the password.";
  }
  ConsoleStore::AddResult result = ConsoleStore::AddResult::Failed;
  if (problem.empty()) {
    result = _console->AddOperator(
        {name, *role, *hash, _context.nowSeconds()},
        AuditOf(visit, "add-operator", "", name + " as " + OperatorRoleName(*role)));
    if (result == ConsoleStore::AddResult::Exists) problem = "There is an operator of that name already.";
    if (result == ConsoleStore::AddResult::Failed) problem = "Cannot store the operator.";
  }
  // Read after the attempt, so a new operator is already in the list.
  auto operators = _console->Operators().value_or(std::vector<OperatorAccount>{});
  Html(visit, problem.empty() ? 200 : 400,
       ConsoleView::Operators(visit.viewer, operators, problem.empty() ? name + " added." : problem));
}

void ConsoleServer::Export(Visit& visit) {
  const std::string day = FormValue(visit.form, "day");
  // The command writes into strings, so the response stays open until the result is known: either
  // a file or an error page, never half a file.
  std::ostringstream csv, messages, errors;
  // Uses the terminal's export under the signed-in name and address, so both ways write the same
  // kind of audit line.
  AdminCommand command(_store, visit.viewer.name, messages, errors, visit.address);
  if (command.Export(day, csv) != 0) {
    std::string why = errors.str();
    // Has to match the text that AdminCommand::Fail puts in front, which means nothing to a reader
    // of the page.
    const std::string prefix = "redeem-server admin: ";
    if (why.rfind(prefix, 0) == 0) why = why.substr(prefix.size());
    return Html(visit, 400, ConsoleView::Message(&visit.viewer, "Export", why));
  }
  // The day is checked by the export: only YYYY-MM-DD reaches the file name.
  visit.res.set_header("Content-Disposition", "attachment; filename=\"payouts-" + day + ".csv\"");
  visit.res.set_content(csv.str(), "text/csv; charset=utf-8");
}

}  // namespace redeemserver
