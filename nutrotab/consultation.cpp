// The consultation's additions to a report, from the loaded tables and the BLS extract.
#include "nutrotab/consultation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <numeric>

#include "data/food_files.h"
#include "data/reference_profiles.h"
#include "editor/report_text.h"
#include "editor/totals.h"

namespace nutrotab {

namespace {

// The slots of the catalogue the extra values follow.
constexpr data::ValueSlot kCarbohydrate = 5, kSodium = 7;
// The present flag of a packed value.
constexpr data::PackedValue kPresent = 0x8000;

// Grams of carbohydrate in one bread unit (BE) and in one carbohydrate unit (KE).
constexpr double kGramsPerBreadUnit = 12.0, kGramsPerCarbohydrateUnit = 10.0;

// The extra values in the order of the page, each with its amount per 100 g of a BLS row
// (none when the row has none), given whether the food's table holds the slot it follows.
struct ExtraSource {
  std::string_view name;
  std::string_view unit;
  std::optional<double> (*per100g)(const BlsFood& food, bool sodium, bool carbohydrate);
};

std::optional<double> Scaled(const std::optional<double>& v, bool kept, double factor) {
  if (!v || !kept) return std::nullopt;
  return *v * factor;
}

constexpr ExtraSource kExtras[] = {
    {"Salz", "g",
     [](const BlsFood& f, bool sodium, bool) {
       return Scaled(f.slots[kSodium], sodium, data::kSaltPerSodium / 1000.0);
     }},
    {"gesättigte Fettsäuren", "g", [](const BlsFood& f, bool, bool) { return f.saturatedFat; }},
    {"Zucker", "g", [](const BlsFood& f, bool, bool) { return f.sugar; }},
    {"Cholesterin", "mg", [](const BlsFood& f, bool, bool) { return f.cholesterol; }},
    {"Alkohol", "g", [](const BlsFood& f, bool, bool) { return f.alcohol; }},
    {"Broteinheiten", "BE",
     [](const BlsFood& f, bool, bool carbohydrate) {
       return Scaled(f.slots[kCarbohydrate], carbohydrate, 1.0 / kGramsPerBreadUnit);
     }},
    {"Kohlenhydrateinheiten", "KE",
     [](const BlsFood& f, bool, bool carbohydrate) {
       return Scaled(f.slots[kCarbohydrate], carbohydrate, 1.0 / kGramsPerCarbohydrateUnit);
     }},
};
constexpr std::size_t kAlcohol = 4;  // its place in kExtras

bool Holds(data::ValueSlot slot) {
  return (data::SlotWord(data::Foods.ValueBuffer, slot) & kPresent) != 0;
}

}  // namespace

std::optional<std::string> CalendarDate(std::string_view text) {
  const auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  if (!y || !m || !d || *y < 1900 || *y > 2999) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year(*y),
                                        std::chrono::month(static_cast<unsigned>(*m)),
                                        std::chrono::day(static_cast<unsigned>(*d))};
  if (!day.ok()) return std::nullopt;
  return std::string(text);
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string GermanDate(std::string_view isoDate) {
  return std::string(isoDate.substr(8, 2)) + "." + std::string(isoDate.substr(5, 2)) + "." +
         std::string(isoDate.substr(0, 4));
}

std::optional<std::array<double, 4>> EnergyShares(double proteinG, double fatG,
                                                  double carbohydrateG, double alcoholG) {
  const std::array<double, 4> kcal = {4 * proteinG, 9 * fatG, 4 * carbohydrateG, 7 * alcoholG};
  const double total = std::accumulate(kcal.begin(), kcal.end(), 0.0);
  if (!(total > 0.0)) return std::nullopt;
  // In tenths of a percent: each share rounded down, then the tenths missing to 1000 to the
  // shares with the largest remainders (the first of equal ones).
  std::array<long, 4> tenths{};
  std::array<double, 4> rest{};
  long given = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const double exact = kcal[i] / total * 1000.0;
    tenths[i] = static_cast<long>(std::floor(exact));
    rest[i] = exact - static_cast<double>(tenths[i]);
    given += tenths[i];
  }
  std::array<std::size_t, 4> order = {0, 1, 2, 3};
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rest[a] > rest[b]; });
  for (std::size_t k = 0; given < 1000 && k < 4; ++k, ++given) ++tenths[order[k]];
  std::array<double, 4> shares{};
  for (std::size_t i = 0; i < 4; ++i) shares[i] = static_cast<double>(tenths[i]) / 10.0;
  return shares;
}

Consultation Consult(const Report& report, const std::vector<editor::Ingredient>& ingredients,
                     const BlsSources& sources, std::vector<std::string>& notes) {
  Consultation c;
  std::array<std::optional<double>, std::size(kExtras)> sums{};
  std::array<int, std::size(kExtras)> without{};
  const auto noBlsRow = [&](int grams, std::string name) {
    c.withoutBls.push_back({grams, std::move(name)});
    for (int& w : without) ++w;
  };
  // A product holds values typed in, not foods: it has no BLS row of its own.
  if (report.kind == ReportKind::kProduct)
    noBlsRow(static_cast<int>(std::lround(report.nutrients[1].amount)), report.name);
  for (const editor::Ingredient& ing : ingredients) {
    ++c.ingredientCount;
    const bool read = data::ReadIngredientValues(ing.Product, ing.Stamp);
    for (data::ReportLine l = 1; l <= data::kSlotCount; ++l)
      if (!read || !Holds(editor::SlotOfLine(l))) ++c.withoutValue[static_cast<std::size_t>(l)];
    std::string name(editor::ShownFoodName(ing.Product).view());
    const BlsFood* food = nullptr;
    if (ing.Product <= data::Foods.BaseProductCount) {
      std::string problem;
      const auto code = BlsCodeOf(sources, ing.Product, problem);
      food = code ? FindBlsFood(sources.extract, *code) : nullptr;
      if (!code && std::find(notes.begin(), notes.end(), problem) == notes.end())
        notes.push_back(problem);
    }
    if (!food) {
      noBlsRow(ing.Grams, std::move(name));
      continue;
    }
    const bool sodium = read && Holds(kSodium), carbohydrate = read && Holds(kCarbohydrate);
    for (std::size_t e = 0; e < std::size(kExtras); ++e) {
      const auto per100g = kExtras[e].per100g(*food, sodium, carbohydrate);
      if (!per100g) {
        ++without[e];
        continue;
      }
      sums[e] = sums[e].value_or(0.0) + *per100g * ing.Grams / 100.0;
    }
  }
  for (std::size_t e = 0; e < std::size(kExtras); ++e) {
    ExtraValue v{kExtras[e].name, kExtras[e].unit, sums[e], without[e]};
    if (v.amount) *v.amount /= report.days;
    c.extras.push_back(v);
  }
  const auto grams = [&](data::ReportLine l) {
    return report.nutrients[static_cast<std::size_t>(l)].amount;
  };
  c.energyShares =
      EnergyShares(grams(3), grams(4), grams(5), c.extras[kAlcohol].amount.value_or(0));
  return c;
}

}  // namespace nutrotab
