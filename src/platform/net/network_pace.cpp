/*
 * Holds back a frame by waiting and polling until real time has caught up with the virtual time
 * counted while requests are pending.
 */
#include "platform/net/network_pace.h"

#include <cmath>

#include "platform/net/http_client.h"

namespace platform {

void NetworkPace::BeforeFrame(double step) {
  HttpClient* http = HttpClient::IfMade();
  if (!http || !http->AnswersInRealTime() || http->Pending() == 0) {
    _since.reset();
    return;
  }
  if (!_since) {
    _since = std::chrono::steady_clock::now();
    _virtual = 0.0;
  }
  _virtual += step;
  while (http->Pending() > 0) {
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - *_since).count();
    double ahead = _virtual - waited;
    if (ahead <= 0) break;
    // Rounded up: 0.4 ms ahead would otherwise become a wait of 0 and the loop would spin.
    http->Wait(static_cast<int>(std::ceil(ahead * 1000.0)));
    http->Poll();
  }
}

}  // namespace platform
