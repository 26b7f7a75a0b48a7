/*
 * Builds the wide-string table behind BrandText at compile time, so it is constant data that needs
 * neither a start-up order nor a lock. The builder fills every slot first and then sets the used
 * ones by group base plus offset, and the exported pointer aims at the finished array.
 */
#include "core/Brand.h"

#include <array>

namespace {

constexpr std::array<const wchar_t*, BRAND_TEXT_COUNT> BuildBrandTable() {
  std::array<const wchar_t*, BRAND_TEXT_COUNT> t{};
  // Value initialisation leaves null pointers, and BrandText returns an entry untested, so gaps
  // such as 15 or 21 to 23 must hold a real string.
  for (auto& s : t) s = L"";
  t[BRAND_PROGRAM_TITLE] = L"FVS Configurator";
  t[BRAND_PRINT_TITLE] = L"FVS Configurator";
  t[BRAND_WEB_LINE] = L"www.example.com";
  t[BRAND_ADDRESS_LINE] = L"FVS Drives Service - service@example.com - Tel. +00 000 0000000";
  t[BRAND_MODEL_TAG_0 + 0] = L"[TOR060] ";
  t[BRAND_MODEL_TAG_0 + 1] = L"[TOR] ";
  t[BRAND_MODEL_TAG_0 + 2] = L"[GAV] ";
  t[BRAND_MODEL_TAG_0 + 3] = L"[YOL] ";
  t[BRAND_VER_DRIVE_0 + 0] = L"TOR060 Drive";
  t[BRAND_VER_DRIVE_0 + 1] = L"TOR Drive";
  t[BRAND_VER_DRIVE_0 + 2] = L"GAV Drive";
  t[BRAND_VER_DRIVE_0 + 3] = L"YOL Drive";
  t[BRAND_MODEL_MENU_0 + 0] = L"TOR060";
  t[BRAND_MODEL_MENU_0 + 1] = L"TOR";
  t[BRAND_MODEL_MENU_0 + 2] = L"GAV";
  t[BRAND_MODEL_NAME_0 + 0] = L"TOR060";
  t[BRAND_MODEL_NAME_0 + 1] = L"TOR";
  t[BRAND_MODEL_NAME_0 + 2] = L"GAV";
  t[BRAND_MODEL_NAME_0 + 3] = L"YOL";
  t[BRAND_MODEL_NAME_0 + 4] = L"QRV";
  t[BRAND_DEVICE_TAG_0 + 0] = L"[TOR0]";
  t[BRAND_DEVICE_TAG_0 + 1] = L"[TORD]";
  t[BRAND_DEVICE_TAG_0 + 2] = L"[GAV]";
  t[BRAND_DEVICE_TAG_0 + 3] = L"[YOL]";
  t[BRAND_DEVICE_TAG_ERR] = L"[ERR]";
  t[BRAND_DEVICE_TYPE_0 + 0] = L"1)OLD SERIE";
  t[BRAND_DEVICE_TYPE_0 + 1] = L"2)TOR60/TOR-GAV";
  t[BRAND_DEVICE_TYPE_0 + 2] = L"3)Ethernet - GAV";
  t[BRAND_AFE_TAG] = L"[QRV]";
  return t;
}

constexpr auto kBrandTable = BuildBrandTable();

}  // namespace

const wchar_t* const* const BrandTextTable = kBrandTable.data();
