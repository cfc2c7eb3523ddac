/*
 * Sends one message when its node becomes active and another when it stops being so, both with the
 * same form id.
 */
#include "cashout/cash_out_form_count.h"

#include "cashout/cash_out_info.h"
#include "util/message_center.h"

namespace Velnora {
namespace {
int64_t gNextFormId = 1;
}  // namespace

CashOutFormCount::CashOutFormCount() : _formId(gNextFormId++) {}

std::unique_ptr<platform::Component> CashOutFormCount::Clone() const {
  // Builds a fresh component instead of copying this one, so the clone draws its own id and is
  // counted as a separate form.
  return std::make_unique<CashOutFormCount>();
}

void CashOutFormCount::OnEnable() { Send(true); }
void CashOutFormCount::OnDisable() { Send(false); }

void CashOutFormCount::Send(bool opened) const {
  ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::CashOutFormCount,
                                           ToolUtil::MessageEntity(std::nullopt, opened, _formId));
}

}  // namespace Velnora
