/*
 * Renders the operators' console as HTML strings, with the data, signals and cursors it prints
 * handed in by the caller. Each page builder puts together a body and passes it to Page, which
 * wraps it in the head, the navigation and the sign-out form. Text is escaped where it is joined
 * to markup, whereas the small helpers return finished markup that goes in as it is, so escaping
 * their results again would show tags as text. Forms that post for a signed-in operator carry the
 * viewer's token. Role checks here only choose what is displayed.
 */
#include "console_view.h"

#include "admin_command.h"
#include "html.h"

namespace redeemserver {
namespace {

using Viewer = ConsoleView::Viewer;

// Callers use the result both as element text and inside double-quoted attributes, so both rest on
// Html::Escape. Apply it exactly once, to plain text and not to the markup the helpers below
// return.
std::string E(const std::string& text) { return Html::Escape(text); }

// The form field every POST carries.
std::string CsrfField(const Viewer& viewer) {
  return "<input type=\"hidden\" name=\"csrf\" value=\"" + E(viewer.csrf) + "\">";
}

// A missing name reads the same as an empty value, so the callers need only one test for "not
// set".
std::string Field(const ConsoleView::Fields& fields, const std::string& name) {
  auto found = fields.find(name);
  return found != fields.end() ? found->second : "";
}

// The current value is filled in again, so a filter stays visible after it is applied. Label and
// value are escaped, but name and type go in as they are and must be plain literals.
std::string Input(const ConsoleView::Fields& fields, const std::string& name, const std::string& label,
                  const std::string& type = "text") {
  // Without step "any" a browser takes only whole numbers in a number field, and an amount such as
  // 12.50 would not submit.
  return "<label>" + E(label) + "<input type=\"" + type + "\" name=\"" + name + "\" value=\"" +
         E(Field(fields, name)) + "\"" + (type == "number" ? " step=\"any\"" : "") + "></label>";
}

// The stored value is compared raw, before escaping. When no option equals it, none is marked and
// the browser shows the first, so the default belongs at the head of the list: Queue puts pending
// and newest first, as QueueFilter's defaults do.
std::string Select(const ConsoleView::Fields& fields, const std::string& name, const std::string& label,
                   const std::vector<std::pair<std::string, std::string>>& options) {
  std::string html = "<label>" + E(label) + "<select name=\"" + name + "\">";
  const std::string chosen = Field(fields, name);
  for (const auto& [value, text] : options)
    html += "<option value=\"" + E(value) + "\"" + (value == chosen ? " selected" : "") + ">" + E(text) +
            "</option>";
  return html + "</select></label>";
}

// The short code is what shows; the full explanation sits in the title and appears on hover. No
// signals give an empty string, which leaves the cell blank.
std::string Badges(const std::vector<Signal>& signals) {
  std::string html;
  for (const Signal& s : signals)
    html += "<span class=\"flag\" title=\"" + E(s.text) + "\">" + E(s.code) + "</span> ";
  return html;
}

// The link needs two encodings in this order: URL encoding keeps an & or # in the id from ending
// the parameter, then escaping makes the result fit the attribute. The visible text is only
// escaped, so the id reads as stored.
std::string SubmissionLink(const std::string& reviewId) {
  return "<a href=\"/submission?id=" + E(Html::UrlEncode(reviewId)) + "\">" + E(reviewId) + "</a>";
}

// The status name doubles as a CSS class. The stylesheet colours paid and refused by those words,
// so a renamed status falls back to the grey base style.
std::string Status(const Submission& s) {
  std::string text = SubmissionStatusName(s.status);
  return "<span class=\"status " + text + "\">" + text + "</span>";
}

// A small table of submissions (a device's others, an account's on other devices).
std::string Listing(const std::vector<StoredSubmission>& rows, const std::string& empty) {
  if (rows.empty()) return "<p class=\"muted\">" + E(empty) + "</p>";
  std::string html =
      "<div class=\"scroll\"><table><thead><tr><th>Created (UTC)</th><th>Review id</th><th>Device</th>"
      "<th>Item</th><th class=\"num\">Value</th><th>Status</th></tr></thead><tbody>";
  for (const auto& row : rows) {
    const redeemserver::Submission& s = row.submission;
    // The row leaves out the account and the email, so Detail can list an account's other
    // submissions without revealing anything.
    html += "<tr><td>" + E(AdminCommand::UtcTime(s.createdSeconds)) + "</td><td>" +
            SubmissionLink(s.reviewId) + "</td><td>" + E(s.deviceId) + "</td><td>" + E(s.itemName) +
            "</td><td class=\"num\">" + E(AdminCommand::Money(s.itemValue)) + " " + E(s.itemCurrency) +
            "</td><td>" + Status(s) + "</td></tr>";
  }
  return html + "</tbody></table></div>";
}

// Returns only the fields and buttons; the caller must put them inside a form that posts to
// /decide. The ids argument is raw markup: Detail passes one hidden id, while Queue passes nothing
// because its ticked boxes are in the same form. Both buttons are named action and a browser sends
// only the pressed one, but both text fields are sent either way, so action tells which of them
// counts.
std::string DecisionForm(const Viewer& viewer, const std::string& ids) {
  return "<div class=\"actions\">" + CsrfField(viewer) + ids +
         "<label>Payout reference<input type=\"text\" name=\"reference\" maxlength=\"200\"></label>"
         "<button type=\"submit\" name=\"action\" value=\"paid\">Mark paid</button>"
         "<label>Reason<input type=\"text\" name=\"reason\" maxlength=\"200\"></label>"
         "<button type=\"submit\" name=\"action\" value=\"refused\" class=\"danger\">Mark "
         "refused</button></div>";
}

}  // namespace

// A static literal, so the caller has nothing to free. Page links to it as /console.css, and the
// class names must stay in step with the markup below.
const char* ConsoleView::Stylesheet() {
  // The narrow-screen block has to stay last: its rules for main, th, td and dl are no more
  // specific than the earlier ones and win only by coming later. It also hides the hide-narrow
  // columns of the queue.
  return R"(*{box-sizing:border-box}
body{margin:0;font:15px/1.4 system-ui,-apple-system,"Segoe UI",sans-serif;color:#1d2330;background:#f3f5f8}
header{display:flex;flex-wrap:wrap;align-items:center;gap:.5rem 1rem;padding:.6rem 1rem;background:#1d2330;color:#fff}
header a{color:#cfe0ff;text-decoration:none}header a:hover{text-decoration:underline}
header .who{margin-left:auto;color:#aab4c5}header form{display:inline;margin:0}
header button{background:none;border:1px solid #56607a;color:#fff;padding:.2rem .6rem}
main{padding:1rem;max-width:90rem;margin:0 auto}
h1{font-size:1.3rem;margin:.2rem 0 1rem}h2{font-size:1.05rem;margin:1.5rem 0 .5rem}
form.filters,div.actions,form.inline{display:flex;flex-wrap:wrap;gap:.5rem;align-items:flex-end;margin:0 0 1rem}
label{display:flex;flex-direction:column;font-size:.8rem;color:#4a5568;gap:.15rem}
input,select,textarea{font:inherit;padding:.35rem .45rem;border:1px solid #b8c1cf;border-radius:4px;background:#fff;min-width:0}
input[type=checkbox]{width:1.2rem;height:1.2rem}
button{font:inherit;padding:.4rem .9rem;border:1px solid #2f5fb3;border-radius:4px;background:#2f5fb3;color:#fff;cursor:pointer}
button.danger{background:#b3372f;border-color:#b3372f}button.plain{background:#fff;color:#2f5fb3}
.scroll{overflow-x:auto;background:#fff;border:1px solid #d7dde6;border-radius:6px}
table{border-collapse:collapse;width:100%}th,td{padding:.4rem .55rem;border-bottom:1px solid #e6eaf0;text-align:left;vertical-align:top}
th{font-size:.8rem;color:#4a5568;background:#f8f9fb}.nowrap{white-space:nowrap}td.num,th.num{text-align:right;white-space:nowrap}
tr.flagged{background:#fff8e6}
.flag{display:inline-block;padding:0 .4rem;border-radius:3px;background:#f4c44e;color:#3d2c00;font-size:.75rem;white-space:nowrap}
.status{font-size:.8rem;padding:0 .35rem;border-radius:3px;background:#e2e8f0}.status.paid{background:#c9f0d3}.status.refused{background:#f6c9c6}
.message{padding:.6rem .8rem;border-radius:4px;background:#e8f0ff;border:1px solid #b9cdf5;margin:0 0 1rem}
.message.error{background:#fdeceb;border-color:#f0b7b2}
.muted{color:#6b7587}dl{display:grid;grid-template-columns:max-content 1fr;gap:.3rem 1rem;background:#fff;padding:.8rem;border:1px solid #d7dde6;border-radius:6px}
dt{color:#4a5568}dd{margin:0;word-break:break-all}
pre{background:#fff;border:1px solid #d7dde6;border-radius:6px;padding:.8rem;overflow:auto;max-height:30rem;font-size:.8rem}
ul.signals{padding-left:1.2rem}.login{max-width:22rem;margin:3rem auto}.login form{display:flex;flex-direction:column;gap:.7rem}
.pager{margin:1rem 0}
@media (max-width:40rem){main{padding:.6rem}th,td{padding:.35rem}.hide-narrow{display:none}dl{grid-template-columns:1fr}}
)";
}

// Title is plain text and is escaped here; body is markup and is inserted unchanged, so each
// caller escapes its own values first. A null viewer means nobody is signed in, and the navigation
// and sign-out form are left out.
std::string ConsoleView::Page(const std::string& title, const Viewer* viewer, const std::string& body) {
  std::string html =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>" +
      E(title) +
      " · Redeem console</title><link rel=\"stylesheet\" href=\"/console.css\"></head><body><header>";
  html += "<strong>Redeem console</strong>";
  if (viewer) {
    html +=
        "<nav><a href=\"/queue\">Queue</a> · <a href=\"/audit\">Audit trail</a> · <a "
        "href=\"/config\">Configuration</a>";
    // This decides only whether the link is displayed; the path can be requested without it.
    if (viewer->Admin()) html += " · <a href=\"/operators\">Operators</a>";
    // Signing out is a POST with the token rather than a link, so that following or prefetching a
    // URL cannot end the session.
    html += "</nav><span class=\"who\">" + E(viewer->name) + " (" + OperatorRoleName(viewer->role) +
            ")</span><form method=\"post\" action=\"/logout\">" + CsrfField(*viewer) +
            "<button type=\"submit\">Sign out</button></form>";
  }
  return html + "</header><main>" + body + "</main></body></html>";
}

// There is no Viewer before sign-in, so the token comes in as a parameter instead of through
// CsrfField, and Page gets a null viewer. An empty message shows the plain form.
std::string ConsoleView::Login(const std::string& csrf, const std::string& message) {
  std::string body = "<div class=\"login\"><h1>Sign in</h1>";
  if (!message.empty()) body += "<p class=\"message error\">" + E(message) + "</p>";
  body +=
      "<form method=\"post\" action=\"/login\"><input type=\"hidden\" name=\"csrf\" value=\"" + E(csrf) +
      "\"><label>Operator<input type=\"text\" name=\"name\" autocomplete=\"username\" required></label>"
      "<label>Password<input type=\"password\" name=\"password\" autocomplete=\"current-password\" required>"
      "</label><button type=\"submit\">Sign in</button></form></div>";
  return Page("Sign in", nullptr, body);
}

// The filter fields refill the form and also build the link to the next page. The next argument is
// the encoded cursor, empty on the last page; it is passed on without being interpreted.
std::string ConsoleView::Queue(const Viewer& viewer, const Fields& filter, const std::vector<Row>& rows,
                               const std::string& next, const std::string& message) {
  // A GET form keeps the filter in the address, so a filtered queue can be reloaded or bookmarked.
  // It has no field for the cursor, so applying a changed filter starts again at the first page.
  std::string body = "<h1>Queue</h1><form class=\"filters\" method=\"get\" action=\"/queue\">";
  body += Select(filter, "status", "Status",
                 {{"pending", "pending"}, {"paid", "paid"}, {"refused", "refused"}});
  body += Select(filter, "order", "Order", {{"newest", "newest first"}, {"largest", "largest first"}});
  body += Input(filter, "currency", "Currency") + Input(filter, "item", "Item") +
          Input(filter, "min", "Value from", "number") + Input(filter, "max", "Value to", "number") +
          Input(filter, "from", "Created from", "date") + Input(filter, "to", "Created to", "date") +
          Input(filter, "device", "Device") + Input(filter, "account", "Account or email");
  body += "<button type=\"submit\">Filter</button><a href=\"/queue\">Clear</a></form>";
  if (!message.empty()) body += "<p class=\"message error\">" + E(message) + "</p>";
  // This form encloses the whole table so that the checkboxes and the buttons below it are
  // submitted together. Forms cannot nest in HTML, which is why the filter form is closed before
  // it opens.
  body += "<form method=\"post\" action=\"/decide\">";
  body +=
      "<div class=\"scroll\"><table><thead><tr><th></th><th class=\"hide-narrow\">Created (UTC)</th>"
      "<th>Review id</th><th class=\"num\">Value</th><th class=\"hide-narrow\">Item</th><th>Account</th>"
      "<th class=\"hide-narrow\">Device</th><th>Signals</th></tr></thead><tbody>";
  for (const Row& row : rows) {
    const redeemserver::Submission& s = row.stored.submission;
    // Shows where the payout goes, the account or else the email, and masks it whatever the
    // viewer's role.
    const std::string account = AdminCommand::MaskAccount(s.account.empty() ? s.email : s.account);
    // Each checkbox has the same name, so a browser sends one id per ticked row and nothing for
    // the others. The std::string at the start is needed because two C strings cannot be joined
    // with +. The device link opens a fresh queue filtered by that device alone, dropping the
    // other filters.
    body += std::string("<tr") + (row.signals.empty() ? "" : " class=\"flagged\"") +
            "><td><input type=\"checkbox\" name=\"id\" value=\"" + E(s.reviewId) + "\" aria-label=\"select " +
            E(s.reviewId) + "\"></td><td class=\"hide-narrow nowrap\">" +
            E(AdminCommand::UtcTime(s.createdSeconds)) + "</td><td>" + SubmissionLink(s.reviewId) +
            "</td><td class=\"num\">" + E(AdminCommand::Money(s.itemValue)) + " " + E(s.itemCurrency) +
            "</td><td class=\"hide-narrow\">" + E(s.itemName) + "</td><td>" + E(account) +
            "</td><td class=\"hide-narrow\"><a href=\"/queue?device=" + E(Html::UrlEncode(s.deviceId)) +
            "\">" + E(s.deviceId) + "</a></td><td>" + Badges(row.signals) + "</td></tr>";
  }
  // The colspan equals the eight header cells above; adding a column means changing both.
  if (rows.empty()) body += "<tr><td colspan=\"8\" class=\"muted\">No submissions match.</td></tr>";
  body += "</tbody></table></div>";
  // Only pending rows can be decided, so other lists get no buttons. An empty status counts as
  // pending, matching QueueFilter's default.
  if (Field(filter, "status").empty() || Field(filter, "status") == "pending") {
    body += DecisionForm(viewer, "");
    // formaction replaces the form's /decide for this one button, so the same ticked ids and token
    // go to /reveal instead.
    if (viewer.Admin())
      body +=
          "<div class=\"actions\"><button type=\"submit\" class=\"plain\" formaction=\"/reveal\">"
          "Reveal accounts of the selected</button></div>";
  }
  body += "</form>";
  if (!next.empty()) {
    std::string query;
    // Carries the filter over to the next page. The old cursor is skipped, or the link would hold
    // two of them, and empty fields are dropped. With status=paid, an empty item, after=A and next
    // B, the link's query is status=paid&after=B.
    for (const auto& [name, value] : filter)
      if (name != "after" && !value.empty())
        query += Html::UrlEncode(name) + "=" + Html::UrlEncode(value) + "&";
    // Names and values are URL-encoded one by one, then the joined query is escaped as a whole,
    // because its & separators stand inside an attribute.
    body += "<p class=\"pager\"><a href=\"/queue?" + E(query + "after=" + Html::UrlEncode(next)) +
            "\">Next page →</a></p>";
  }
  return Page("Queue", &viewer, body);
}

// The revealed flag only turns off masking on this page. The button below promises an audited
// reveal, so writing the audit entry is up to the caller that sets the flag.
std::string ConsoleView::Detail(const Viewer& viewer, const Row& row,
                                const std::vector<StoredSubmission>& device,
                                const std::vector<StoredSubmission>& sameAccount, bool revealed) {
  const redeemserver::Submission& s = row.stored.submission;
  // Masking runs on the raw text and escaping follows at the call; the other way round, the mask
  // could cut through an escaped character.
  auto account = [revealed](const std::string& text) {
    return revealed ? text : AdminCommand::MaskAccount(text);
  };
  std::string body = "<h1>Submission " + E(s.reviewId) + "</h1><dl>";
  // The value is taken as markup so that the status badge and the device link can pass through.
  // Plain text therefore has to be escaped by each call.
  auto item = [&body](const std::string& name, const std::string& value) {
    body += "<dt>" + E(name) + "</dt><dd>" + value + "</dd>";
  };
  item("Status", Status(s));
  item("Created (UTC)", E(AdminCommand::UtcTime(s.createdSeconds)));
  item("Item", E(s.itemName) + " · " + E(AdminCommand::Money(s.itemValue)) + " " + E(s.itemCurrency));
  item("Balance before", E(AdminCommand::Money(s.amount)));
  item("Account", E(account(s.account)));
  item("Email", E(account(s.email)));
  item("Device",
       "<a href=\"/queue?device=" + E(Html::UrlEncode(s.deviceId)) + "\">" + E(s.deviceId) + "</a>");
  item("Game", E(s.gameId));
  // The decision's time and operator are shown only once there is a decision.
  if (s.status != SubmissionStatus::Pending) {
    item("Decided", E(AdminCommand::UtcTime(s.decidedSeconds)) + " by " + E(s.decidedBy));
    // One field, reason, holds the payout reference of a paid submission and the explanation of a
    // refused one; the status picks the label.
    item(s.status == SubmissionStatus::Paid ? "Payout reference" : "Reason", E(s.reason));
  }
  body += "</dl>";
  // Offered to either role, unlike the bulk reveal in Queue, which is for admins. It disappears
  // once the account is shown.
  if (!revealed)
    body += "<form class=\"inline\" method=\"post\" action=\"/reveal\">" + CsrfField(viewer) +
            "<input type=\"hidden\" name=\"id\" value=\"" + E(s.reviewId) +
            "\"><button type=\"submit\" class=\"plain\">Reveal account (audited)</button></form>";
  body += "<h2>Signals</h2>";
  if (row.signals.empty()) {
    body += "<p class=\"muted\">None.</p>";
  } else {
    body += "<ul class=\"signals\">";
    for (const Signal& signal : row.signals)
      body += "<li><span class=\"flag\">" + E(signal.code) + "</span> " + E(signal.text) + "</li>";
    body += "</ul>";
  }
  // The hidden field has the same name as Queue's checkboxes, so /decide receives a single
  // decision in the same shape as a batch.
  if (s.status == SubmissionStatus::Pending)
    body += "<h2>Decide</h2><form method=\"post\" action=\"/decide\">" +
            DecisionForm(viewer, "<input type=\"hidden\" name=\"id\" value=\"" + E(s.reviewId) + "\">") +
            "</form>";
  body += "<h2>The device's submissions</h2>" + Listing(device, "No others.");
  body += "<h2>The same account on other devices</h2>" + Listing(sameAccount, "None.");
  // Counted in bytes, and cut before escaping so that no escaped character is split. A record of
  // exactly 8000 bytes is shown whole; one of 8001 shows its first 8000 and then an ellipsis on a
  // new line.
  constexpr size_t kShown = 8000;
  body += "<h2>Achievement record</h2><pre>" + E(s.achievement.substr(0, kShown)) +
          (s.achievement.size() > kShown ? "\n…" : "") + "</pre>";
  // The id goes in raw here because Page escapes the title.
  return Page("Submission " + s.reviewId, &viewer, body);
}

// Prints account and email without masking. The page tells the operator that the reveal is in the
// audit trail, so the caller has to record it before returning this page.
std::string ConsoleView::Accounts(const Viewer& viewer, const std::vector<StoredSubmission>& rows) {
  std::string body =
      "<h1>Accounts</h1><p class=\"muted\">Shown in full; this reveal is in the audit trail.</p><div "
      "class=\"scroll\"><table><thead><tr><th>Review "
      "id</th><th>Account</th><th>Email</th><th>Device</th></tr>"
      "</thead><tbody>";
  for (const auto& row : rows) {
    const redeemserver::Submission& s = row.submission;
    body += "<tr><td>" + SubmissionLink(s.reviewId) + "</td><td>" + E(s.account) + "</td><td>" + E(s.email) +
            "</td><td>" + E(s.deviceId) + "</td></tr>";
  }
  return Page("Accounts", &viewer,
              body + "</tbody></table></div><p><a href=\"/queue\">Back to the queue</a></p>");
}

// Takes pairs of review id and outcome text and keeps their order. Each id has its own row, so a
// batch that succeeds only in part shows which submissions went through.
std::string ConsoleView::Decisions(const Viewer& viewer,
                                   const std::vector<std::pair<std::string, std::string>>& outcomes) {
  std::string body =
      "<h1>Decisions</h1><div class=\"scroll\"><table><thead><tr><th>Review "
      "id</th><th>Outcome</th></tr></thead>"
      "<tbody>";
  for (const auto& [id, outcome] : outcomes)
    body += "<tr><td>" + SubmissionLink(id) + "</td><td>" + E(outcome) + "</td></tr>";
  return Page("Decisions", &viewer,
              body + "</tbody></table></div><p><a href=\"/queue\">Back to the queue</a></p>");
}

// The next argument becomes the before parameter, and 0 or less means there is no older page.
// ConsoleStore::AuditPage returns lines below the id it is given, so passing the last line shown
// continues without repeat or gap: after 90 down to 41, before=41 starts at 40.
std::string ConsoleView::Audit(const Viewer& viewer, const std::vector<AuditLine>& lines, int64_t next) {
  std::string body = "<h1>Audit trail</h1>";
  if (viewer.Admin())
    body += "<form class=\"inline\" method=\"post\" action=\"/export\">" + CsrfField(viewer) +
            "<label>Payouts of the UTC day<input type=\"date\" name=\"day\" required></label>"
            "<button type=\"submit\">Export CSV</button></form>";
  body +=
      "<div class=\"scroll\"><table><thead><tr><th>When (UTC)</th><th>Operator</th><th>Action</th>"
      "<th>Review id</th><th>Detail</th><th>From</th></tr></thead><tbody>";
  for (const AuditLine& line : lines) {
    const AuditEntry& e = line.entry;
    // An entry that concerns no submission has an empty review id, and its cell stays blank
    // instead of linking to nothing.
    body += "<tr><td>" + E(AdminCommand::UtcTime(e.atSeconds)) + "</td><td>" + E(e.operatorName) +
            "</td><td>" + E(e.action) + "</td><td>" + (e.reviewId.empty() ? "" : SubmissionLink(e.reviewId)) +
            "</td><td>" + E(e.detail) + "</td><td>" + E(e.address) + "</td></tr>";
  }
  body += "</tbody></table></div>";
  if (next > 0)
    body += "<p class=\"pager\"><a href=\"/audit?before=" + std::to_string(next) + "\">Older →</a></p>";
  return Page("Audit trail", &viewer, body);
}

// Only the thresholds are editable; the server settings and the served document are for reading.
// The message is shown as a neutral notice, not in the error style Queue uses.
std::string ConsoleView::Configuration(const Viewer& viewer, const FraudSignals& signals,
                                       const std::vector<std::pair<std::string, std::string>>& settings,
                                       const std::string& document, const std::string& message) {
  std::string body = "<h1>Configuration in force</h1>";
  if (!message.empty()) body += "<p class=\"message\">" + E(message) + "</p>";
  body +=
      "<h2>Signal thresholds</h2><form method=\"post\" action=\"/settings\">" + CsrfField(viewer) +
      "<div "
      "class=\"scroll\"><table><thead><tr><th>Setting</th><th>Meaning</th><th>Value</th></tr></thead><tbody>";
  // Rows come from the threshold list itself, and each input is named after its threshold, so a
  // threshold added there appears here without a change.
  for (const FraudSignals::Threshold& t : FraudSignals::Thresholds()) {
    // std::to_string writes six decimals, so trailing zeros are stripped and then a bare point: 5
    // goes from 5.000000 to 5. and then 5, while 0.25 stays 0.25. The point stops the stripping,
    // so 100 does not shrink to 1.
    std::string value = std::to_string(signals.Value(t.name));
    value.erase(value.find_last_not_of('0') + 1);
    if (!value.empty() && value.back() == '.') value.pop_back();
    body += "<tr><td>" + E(t.name) + "</td><td>" + E(t.meaning) +
            "</td><td><input type=\"number\" step=\"any\" name=\"" + E(t.name) + "\" value=\"" + E(value) +
            "\"" + (viewer.Admin() ? "" : " readonly") + "></td></tr>";
  }
  body += "</tbody></table></div>";
  // Reviewers get the same table with read-only inputs and this note in place of the button.
  body += viewer.Admin() ? "<div class=\"actions\"><button type=\"submit\">Save thresholds</button></div>"
                         : "<p class=\"muted\">Only admins change these.</p>";
  body += "</form><h2>Server</h2><dl>";
  // Whatever the caller passes is printed for either role, so a value that operators should not
  // see must be left out before it gets here.
  for (const auto& [name, value] : settings) body += "<dt>" + E(name) + "</dt><dd>" + E(value) + "</dd>";
  body += "</dl><h2>Configuration document served</h2><pre>" + E(document) + "</pre>";
  return Page("Configuration", &viewer, body);
}

// The add form is printed whatever the viewer's role, so the caller decides who gets this page.
// OperatorAccount also carries the password hash, which is deliberately not a column and must stay
// out of the markup.
std::string ConsoleView::Operators(const Viewer& viewer, const std::vector<OperatorAccount>& operators,
                                   const std::string& message) {
  std::string body = "<h1>Operators</h1>";
  if (!message.empty()) body += "<p class=\"message\">" + E(message) + "</p>";
  body +=
      "<div class=\"scroll\"><table><thead><tr><th>Name</th><th>Role</th><th>Since "
      "(UTC)</th></tr></thead><tbody>";
  for (const OperatorAccount& o : operators)
    body += "<tr><td>" + E(o.name) + "</td><td>" + OperatorRoleName(o.role) + "</td><td>" +
            E(AdminCommand::UtcTime(o.createdSeconds)) + "</td></tr>";
  // The name's maxlength matches the 64 characters IsOperatorName allows. The browser does not
  // compare the two password fields; they are sent as password and password2 for the receiver to
  // check.
  body +=
      "</tbody></table></div><h2>Add an operator</h2><form class=\"inline\" method=\"post\" "
      "action=\"/operators\">" +
      CsrfField(viewer) +
      "<label>Name<input type=\"text\" name=\"name\" required maxlength=\"64\"></label>"
      "<label>Role<select name=\"role\"><option value=\"reviewer\">reviewer</option>"
      "<option value=\"admin\">admin</option></select></label>"
      "<label>Password<input type=\"password\" name=\"password\" autocomplete=\"new-password\" "
      "required></label>"
      "<label>Again<input type=\"password\" name=\"password2\" autocomplete=\"new-password\" "
      "required></label>"
      "<button type=\"submit\">Add</button></form>";
  return Page("Operators", &viewer, body);
}

// Works with or without a signed-in viewer, since Page accepts null. The title is escaped here for
// the heading only and handed to Page raw, because Page escapes it for the head.
std::string ConsoleView::Message(const Viewer* viewer, const std::string& title, const std::string& text) {
  return Page(title, viewer, "<h1>" + E(title) + "</h1><p class=\"message error\">" + E(text) + "</p>");
}

}  // namespace redeemserver
