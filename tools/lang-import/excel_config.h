#pragma once
// Where the language spreadsheets live and where the imported table goes, below the project's data
// folder.
namespace langimport {

struct ExcelConfig {
  static constexpr const char* ExcelsFolder = "Velnora/Language/Excels/";
  static constexpr const char* ImgsFolder = "Velnora/Language/Imgs/";
  static constexpr const char* OutputFolder = "DataAssets/";
  // The game loads it as the text asset "DataAssets/LanguageConfig".
  static constexpr const char* OutputName = "LanguageConfig.json";
  // Cells kept per row: one per interface language.
  static constexpr int LanguageCount = 18;
};

}  // namespace langimport
