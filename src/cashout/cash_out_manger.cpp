#include "cashout/cash_out_manger.h"

namespace Velnora {

bool CashOutManger::CashOutBool = false;
int CashOutManger::FormCount = 0;

}  // namespace Velnora
