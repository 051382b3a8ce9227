// libFuzzer target for the table tool's CSV readers: any bytes as an import CSV, a BLS
// extract, a base selection or an information text source are refused or read whole; what
// the import writes passes the check and exports to a CSV that imports to the same files.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/food_files.h"
#include "nutrotab/shipped_files.h"
#include "nutrotab/table_pairs.h"
#include "nutrotab/table_tool.h"
#include "tests/support/fuzz_support.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::EnterWorkDir;
using fuzzsupport::WriteFile;

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
  std::string bytes;
  Check(nutrotab::ReadBytes(path, bytes));
  return bytes;
}

// Two foods of the BLS extract with its full header, for the selection reader.
constexpr std::string_view kExtract =
    "bls_code,name_de,name_en,kcal,water,protein,fat,saturated_fat,monounsaturated_fat,"
    "polyunsaturated_fat,omega_3,omega_6,carbohydrate,sugar,starch,fibre,alcohol,salt,sodium,"
    "cholesterol,potassium,calcium,magnesium,phosphorus,iron,zinc,iodine,copper,manganese,"
    "fluoride,chromium,molybdenum,vitamin_a_re,vitamin_a_rae,retinol,beta_carotene,vitamin_d,"
    "vitamin_d2,vitamin_d3,vitamin_e,alpha_tocopherol,vitamin_k,vitamin_k1,vitamin_k2,"
    "vitamin_b1,vitamin_b2,niacin,niacin_equivalent,pantothenic_acid,vitamin_b6,biotin,"
    "folate_equivalent,folate,folic_acid,vitamin_b12,vitamin_c\n"
    "C131000,\"Hafer ganzes Korn, roh\",\"Oat whole grain, raw\",343,11.45,11.375,7.09,1.43,"
    "2.514,2.86,0.12,2.74,53.7,1.08,52.6,9.3,0,0.02,8,0,412,56.2,116,342,5.16,3.66,8,484,6160,"
    "95,2.58,70,0,0,0,0,0,0,0,1.342,1.342,2.1,2.1,0,0.674,0.17,2.37,5.537,0.71,960,13,33,33,0,"
    "0,0\n"
    "C133000,Hafer Flocken,Oat flakes,348,10.07,13.22,6.65,1.34,2.359,2.682,0.112,2.57,53.3,"
    "0.74,52.6,10.983,0,0.00495,1.98,0,381.927,44,121.305,325.01,4.43663,3.64214,0.790735,"
    "409.61,4934.36,80,2.5,70,0,0,0,,0,0,0,0.8,0.8,2.1,2.1,0,0.562,0.028,1,4.167,1.09,98,20,"
    "92.8,92.8,0,0,\n";

void ImportAndCheck(std::string_view csv) {
  std::error_code ec;
  for (const char* name : {"N", "W", "N2", "W2"}) fs::remove(name, ec);
  const nutrotab::Outcome imported = nutrotab::ImportTable(csv, "N", "W");
  if (!imported.ok) {
    Check(!imported.lines.empty() && !fs::exists("N") && !fs::exists("W"));
    return;
  }
  const std::string names = FileBytes("N"), values = FileBytes("W");
  Check(names.size() % 40 == 0 && values.size() == names.size() / 40 * 60);
  Check(nutrotab::ImportableSize(names.size() / 40));

  Check(nutrotab::CheckTable("N", "W").ok);
  std::string exported;
  Check(nutrotab::ExportTable("N", "W", exported).ok);
  Check(nutrotab::ImportTable(exported, "N2", "W2").ok);
  Check(FileBytes("W2") == values);
  Check(FileBytes("N2") == names);
}

void LoadAsExtract(std::string_view bytes) {
  WriteFile("extract.csv", bytes);
  nutrotab::Extract extract;
  std::string error;
  if (!nutrotab::LoadExtract("extract.csv", extract, error)) {
    Check(!error.empty());
    return;
  }
  for (const auto& food : extract.foods) {
    std::vector<int> implausible;
    nutrotab::BlsValueRecord(food, extract.medians, {}, &implausible);
    Check(nutrotab::FindBlsFood(extract, food.code) != nullptr);
  }
  if (!extract.foods.empty()) {
    const auto& first = extract.foods.front();
    const auto found = nutrotab::SearchBls(extract, first.name);
    // A food's own name finds it, unless the name converts to nothing to search for.
    Check(std::find(found.begin(), found.end(), &first) != found.end() ||
          (found.empty() && platform::Utf8ToCp437(first.name).empty()));
  }
}

void BuildFromSelection(std::string_view bytes) {
  WriteFile("auswahl.csv", bytes);
  WriteFile("bls.csv", kExtract);
  fs::create_directory("out");
  const nutrotab::Outcome built = nutrotab::BuildBaseFiles("auswahl.csv", "bls.csv", "out");
  // Two foods can never make the 645 of the base table.
  Check(!built.ok && !fs::exists("out/PRONAMEN.DAT") && !fs::exists("out/PROWERTE.DAT"));
}

void InfoTexts(std::string_view bytes) {
  std::string block;
  const nutrotab::Outcome o = nutrotab::InfoTextBytes(bytes, block);
  if (o.ok)
    Check(block.size() == data::kInfoTextSize);
  else
    Check(block.empty() && !o.lines.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterWorkDir();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ImportAndCheck(bytes);
  LoadAsExtract(bytes);
  BuildFromSelection(bytes);
  InfoTexts(bytes);
  return 0;
}
