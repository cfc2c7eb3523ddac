/*
 * Derives a country code from locale text and maps it to its three-letter form through a packed
 * table. FromEnvironment picks one variable and passes it to FromLocale, whose upper-case result
 * has the form Iso3Of looks up. Each step reports failure as an empty string, so results can be
 * chained without checks.
 */
#include "platform/native/locale_country.h"

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Handles ASCII only and does not depend on the C locale in force.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// ISO 3166-1: alpha-2 followed by alpha-3, one entry per six characters.
constexpr std::string_view kIso3 =
    "ADAND AEARE AFAFG AGATG AIAIA ALALB AMARM AOAGO AQATA ARARG ASASM ATAUT AUAUS AWABW AXALA AZAZE "
    "BABIH BBBRB BDBGD BEBEL BFBFA BGBGR BHBHR BIBDI BJBEN BLBLM BMBMU BNBRN BOBOL BQBES BRBRA BSBHS "
    "BTBTN BVBVT BWBWA BYBLR BZBLZ CACAN CCCCK CDCOD CFCAF CGCOG CHCHE CICIV CKCOK CLCHL CMCMR CNCHN "
    "COCOL CRCRI CUCUB CVCPV CWCUW CXCXR CYCYP CZCZE DEDEU DJDJI DKDNK DMDMA DODOM DZDZA ECECU EEEST "
    "EGEGY EHESH ERERI ESESP ETETH FIFIN FJFJI FKFLK FMFSM FOFRO FRFRA GAGAB GBGBR GDGRD GEGEO GFGUF "
    "GGGGY GHGHA GIGIB GLGRL GMGMB GNGIN GPGLP GQGNQ GRGRC GSSGS GTGTM GUGUM GWGNB GYGUY HKHKG HMHMD "
    "HNHND HRHRV HTHTI HUHUN IDIDN IEIRL ILISR IMIMN ININD IOIOT IQIRQ IRIRN ISISL ITITA JEJEY JMJAM "
    "JOJOR JPJPN KEKEN KGKGZ KHKHM KIKIR KMCOM KNKNA KPPRK KRKOR KWKWT KYCYM KZKAZ LALAO LBLBN LCLCA "
    "LILIE LKLKA LRLBR LSLSO LTLTU LULUX LVLVA LYLBY MAMAR MCMCO MDMDA MEMNE MFMAF MGMDG MHMHL MKMKD "
    "MLMLI MMMMR MNMNG MOMAC MPMNP MQMTQ MRMRT MSMSR MTMLT MUMUS MVMDV MWMWI MXMEX MYMYS MZMOZ NANAM "
    "NCNCL NENER NFNFK NGNGA NINIC NLNLD NONOR NPNPL NRNRU NUNIU NZNZL OMOMN PAPAN PEPER PFPYF PGPNG "
    "PHPHL PKPAK PLPOL PMSPM PNPCN PRPRI PSPSE PTPRT PWPLW PYPRY QAQAT REREU ROROU RSSRB RURUS RWRWA "
    "SASAU SBSLB SCSYC SDSDN SESWE SGSGP SHSHN SISVN SJSJM SKSVK SLSLE SMSMR SNSEN SOSOM SRSUR SSSSD "
    "STSTP SVSLV SXSXM SYSYR SZSWZ TCTCA TDTCD TFATF TGTGO THTHA TJTJK TKTKL TLTLS TMTKM TNTUN TOTON "
    "TRTUR TTTTO TVTUV TWTWN TZTZA UAUKR UGUGA UMUMI USUSA UYURY UZUZB VAVAT VCVCT VEVEN VGVGB VIVIR "
    "VNVNM VUVUT WFWLF WSWSM YEYEM YTMYT ZAZAF ZMZMB ZWZWE ";

}  // namespace

std::string LocaleCountry::FromLocale(const std::string& locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 tags use '-' instead of '_'.
  const std::string_view text(locale);
  // Cuts off codeset and modifier: "sr_Latn_RS.UTF-8" leaves "sr_Latn_RS". Without either, `end`
  // is npos and substr keeps the whole text.
  const size_t end = text.find_first_of(".@");
  const std::string_view name = text.substr(0, end);
  const size_t sep = name.find_first_of("_-");
  if (sep == std::string_view::npos) return "";
  std::string_view territory = name.substr(sep + 1);
  // "sr_Latn_RS": a script subtag comes before the territory.
  if (const size_t next = territory.find_first_of("_-"); next != std::string_view::npos)
    territory = territory.substr(next + 1);
  // The length check also rejects numeric regions such as "419" and whatever remains after more
  // than one extra subtag.
  if (territory.size() != 2 || !IsLetter(territory[0]) || !IsLetter(territory[1])) return "";
  return {Upper(territory[0]), Upper(territory[1])};
}

std::string LocaleCountry::FromEnvironment() {
  // The first non-empty variable decides even when it names no country: LC_ALL=C with
  // LANG=pt_BR.UTF-8 gives "", not "BR".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return FromLocale(value);
  }
  return "";
}

std::string LocaleCountry::Iso3Of(const std::string& alpha2) {
  if (alpha2.size() != 2) return "";
  // Stepping by six keeps the comparison on entry starts, so the "DA" inside "ADAND" cannot match.
  // For "AE" the match is at i = 6 and the three letters are read from 8, giving "ARE". The
  // comparison is case-sensitive: "ae" finds nothing.
  for (size_t i = 0; i + 5 <= kIso3.size(); i += 6)
    if (kIso3.substr(i, 2) == alpha2) return std::string(kIso3.substr(i + 2, 3));
  return "";
}

}  // namespace platform
