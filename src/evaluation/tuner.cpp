#include "evaluation/tuner.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <nlopt.hpp>
#include <stdexcept>

namespace fnav {

namespace {

struct AlgorithmEntry {
  TuneAlgorithm Public;
  nlopt::algorithm Id;
};

const std::vector<AlgorithmEntry>& Entries() {
  static const std::vector<AlgorithmEntry> entries = {
      {{"isres", true, "improved stochastic ranking evolution strategy (global, the default)"}, nlopt::GN_ISRES},
      {{"crs2", true, "controlled random search with local mutation (global)"}, nlopt::GN_CRS2_LM},
      {{"esch", true, "evolutionary strategy (global)"}, nlopt::GN_ESCH},
      {{"direct", true, "DIRECT-L, dividing rectangles (global, deterministic)"}, nlopt::GN_DIRECT_L},
      {{"bobyqa", false, "bound-constrained quadratic models (local)"}, nlopt::LN_BOBYQA},
      {{"sbplx", false, "Nelder-Mead on subspaces (local)"}, nlopt::LN_SBPLX},
      {{"neldermead", false, "Nelder-Mead simplex (local)"}, nlopt::LN_NELDERMEAD},
      {{"cobyla", false, "linear approximations (local)"}, nlopt::LN_COBYLA},
  };
  return entries;
}

const AlgorithmEntry* FindEntry(const std::string& name) {
  for (const AlgorithmEntry& e : Entries())
    if (name == e.Public.Name) return &e;
  return nullptr;
}

// NLopt sizes populations for long searches (ISRES 20 (n + 1), CRS2 10 (n + 1)): with
// a whole design and a budget of a few hundred, the search would never leave its first
// random generation. The population is scaled to the budget instead, within what each
// algorithm needs (CRS2 at least n + 1). 0 keeps the library's own choice.
unsigned Population(nlopt::algorithm id, std::size_t n, long budget) {
  const long size = static_cast<long>(n);
  switch (id) {
    case nlopt::GN_CRS2_LM: return static_cast<unsigned>(std::clamp(budget / 4, size + 1, 10 * (size + 1)));
    case nlopt::GN_ISRES: return static_cast<unsigned>(std::clamp(budget / 10, 10L, 20 * (size + 1)));
    case nlopt::GN_ESCH: return static_cast<unsigned>(std::clamp(budget / 10, 10L, 40L));
    default: return 0;
  }
}

// NLopt keeps 32 bits of its seed, and the low 32 bits of a whole number's double are
// zero: the bits are mixed first (splitmix64's finaliser) so every seed counts.
std::uint32_t MixSeed(double seed) {
  std::uint64_t z = std::bit_cast<std::uint64_t>(seed);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// Stops the search from inside the objective; NLopt hands it back from optimize().
struct StopSearch {};

}  // namespace

const std::vector<TuneAlgorithm>& TuneAlgorithms() {
  static const std::vector<TuneAlgorithm> list = [] {
    std::vector<TuneAlgorithm> out;
    for (const AlgorithmEntry& e : Entries()) out.push_back(e.Public);
    return out;
  }();
  return list;
}

const TuneAlgorithm* FindTuneAlgorithm(const std::string& name) {
  const AlgorithmEntry* e = FindEntry(name);
  return e ? &e->Public : nullptr;
}

TuneResult RunTune(const Design& start, const TuneSpace& space, const TuneSettings& settings,
                   const CandidateEvaluator& evaluate, const std::function<void(const TuneCandidate&)>& onCandidate,
                   const std::atomic<bool>* cancel) {
  const AlgorithmEntry* algorithm = FindEntry(settings.Algorithm);
  if (!algorithm) throw std::invalid_argument("unknown algorithm " + settings.Algorithm);
  const auto cancelled = [cancel] { return cancel && cancel->load(); };

  TuneResult result;
  result.Best = start;
  std::optional<CandidateMetrics> first = evaluate(start);
  if (!first) {
    result.Cancelled = true;
    result.Ending = "cancelled before the start design was scored";
    return result;
  }
  result.Start = result.BestMetrics = *first;
  if (onCandidate) onCandidate({0, *first, first->Cost});

  if (space.Size() == 0) {
    result.Ending = "nothing to tune";
    return result;
  }
  if (settings.Budget <= 0) {
    result.Ending = "budget of 0 candidates";
    return result;
  }

  nlopt::opt opt(algorithm->Id, static_cast<unsigned>(space.Size()));
  const std::vector<double> lower = space.Lower(), upper = space.Upper();
  opt.set_lower_bounds(lower);
  opt.set_upper_bounds(upper);
  opt.set_maxeval(static_cast<int>(std::min<long>(settings.Budget, 1L << 30)));
  std::vector<double> step(space.Size());
  for (std::size_t i = 0; i < step.size(); ++i) step[i] = 0.1 * (upper[i] - lower[i]);
  opt.set_initial_step(step);
  if (const unsigned population = Population(algorithm->Id, space.Size(), settings.Budget)) opt.set_population(population);

  Design candidate = start;
  double bestCost = first->Cost;
  struct Context {
    std::function<double(const std::vector<double>&)> Objective;
    std::exception_ptr Failure;  // NLopt would swallow it; it is thrown again after the search
  } context;
  // Some algorithms finish filling their population after a forced stop: once stopped,
  // every further point is refused unscored.
  bool stopped = false;
  context.Objective = [&](const std::vector<double>& x) -> double {
    if (stopped || result.Evaluations >= settings.Budget || cancelled()) {
      stopped = true;
      throw StopSearch{};
    }
    space.Decode(x, candidate);
    std::optional<CandidateMetrics> m = evaluate(candidate);
    if (!m) {
      result.Cancelled = stopped = true;
      throw StopSearch{};
    }
    ++result.Evaluations;
    if (m->Cost < bestCost) {
      bestCost = m->Cost;
      result.Best = candidate;
      result.BestMetrics = *m;
      result.BestEvaluation = result.Evaluations;
    }
    if (onCandidate) onCandidate({result.Evaluations, *m, bestCost});
    return m->Cost;
  };
  opt.set_min_objective(
      [](unsigned n, const double* x, double*, void* data) -> double {
        auto* c = static_cast<Context*>(data);
        try {
          return c->Objective(std::vector<double>(x, x + n));
        } catch (const StopSearch&) {
        } catch (...) {
          c->Failure = std::current_exception();
        }
        throw nlopt::forced_stop();
      },
      &context);

  // NLopt's stream is per thread; seeding it here makes the search a function of the seed.
  nlopt::srand(static_cast<unsigned long>(MixSeed(settings.Seed)));
  std::vector<double> x = space.Encode(start);
  double value = 0;
  try {
    const nlopt::result r = opt.optimize(x, value);
    result.Ending = r == nlopt::MAXEVAL_REACHED ? "budget spent" : "the algorithm converged";
  } catch (const nlopt::forced_stop&) {
    if (context.Failure) std::rethrow_exception(context.Failure);
    result.Ending = "budget spent";
  } catch (const nlopt::roundoff_limited&) {
    result.Ending = "the algorithm reached its precision";
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string(algorithm->Public.Name) + " cannot tune " +
                                std::to_string(space.Size()) + " parameters: " + e.what());
  }
  if (context.Failure) std::rethrow_exception(context.Failure);
  if (cancelled() && result.Evaluations < settings.Budget) result.Cancelled = true;
  if (result.Cancelled) result.Ending = "cancelled";
  return result;
}

}  // namespace fnav
