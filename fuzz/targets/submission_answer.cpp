// The submission answer reader with any decrypted text: only a well-formed acceptance settles a
// redemption, and reading is the same every time.
#include "fuzz_target.h"
#include "redeem/jex_callback_manager.h"

MC_FUZZ_TARGET(submission_answer) {
  using Answer = JexNS::JexCallbackManager::ReviewAnswer;
  const Answer answer = JexNS::JexCallbackManager::ReadAnswer(std::string(input));
  const Answer again = JexNS::JexCallbackManager::ReadAnswer(std::string(input));
  fuzz::Check(
      answer.kind == again.kind && answer.reviewId == again.reviewId && answer.timestamp == again.timestamp,
      "an answer reads the same every time");
  fuzz::Check(JexNS::JexCallbackManager::ReadAnswer(std::nullopt).kind == Answer::Kind::Unusable,
              "an answer that did not decrypt settles nothing");
}
