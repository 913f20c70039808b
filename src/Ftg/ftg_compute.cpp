// The prediction behind "Fatigue Life": integrates the chosen law over the
// working history under the chosen loading and shows the life curve.
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb_message.h"
#include "Ftg/ftg_dialogs.h"

namespace {

// Step count given to the three constant amplitude integrators; the spectrum ones take no such
// argument.
constexpr int kSteps = 1000;

// Adds the null that ends the message lines. Only pointers are copied, so the texts must live
// until the blocking message returns, which local strings of the callers do.
void acknowledge(std::initializer_list<const char*> text) {
  std::vector<const char*> lines(text);
  lines.push_back(nullptr);
  DgbBlockingMessage(lines.data(), nullptr);
}

void below_threshold() {
  acknowledge({"The stress intensity factor range is less than the",
               "threshold value for a crack of this initial length.",
               "This crack will not grow under fatigue loading."});
}

// The reason the integrators give for a refusal, else a plain line.
void not_computed() {
  // Kept in a local so that the pointer from c_str() stays valid while the message is up.
  const std::string why = FtgLifeProblem();
  acknowledge({why.empty() ? "No fatigue life could be computed." : why.c_str()});
}

// Reads life_arrest_length and the last plotted cycle count, so it must run after the integration
// and after FtgComputeLife has set the length.
void stops_growing() {
  char line[120];
  std::snprintf(line, sizeof line, "The crack stops growing at a = %g after %g cycles:",
                life_arrest_length, num_plot_steps > 0 ? plot_cycles[num_plot_steps - 1] : 0.0f);
  acknowledge({line, "the range of stress intensity has fallen to the threshold."});
}

// Result of the integrators: 1 done, 2 the crack stops growing, -1 below
// threshold, 0 refused.
int constant_amplitude(_FtgData* d, double a0) {
  double dk_th = 0;
  int crit = 0;
  switch (d->growth_model) {
    case 1:
      // A law chosen without its data gives 0, which FtgComputeLife reports through not_computed.
      if (!d->fnk_data) return 0;
      return FtgConstantAmpFNKLife(d->file_data, d->hist_trans_data, d->trans_data, d->units,
                                   d->const_R, a0, d->fnk_data, 0, d->thickness, kSteps,
                                   &num_plot_steps, plot_cycles, plot_length, &dk_th, &crit);
    case 2:
      if (!d->paris_data) return 0;
      return FtgConstantAmpParisLife(d->file_data, d->hist_trans_data, d->trans_data, d->const_R,
                                     a0, d->paris_data, kSteps, &num_plot_steps, plot_cycles,
                                     plot_length);
    case 3:
      if (!d->sinh_data) return 0;
      return FtgConstantAmpSinhLife(d->file_data, d->hist_trans_data, d->trans_data, d->const_R,
                                    a0, d->sinh_data, kSteps, &num_plot_steps, plot_cycles,
                                    plot_length);
    case 4:
      // Nothing is integrated: the curve would be the last prediction's.
      FtgConstantAmpLookUpLife();
      return 0;
    default: return 0;
  }
}

}  // namespace

// Picks the starting crack length, runs the integrator that fits loading and growth law, then
// turns its result into a message, a curve or both. The curve passes through the shared
// plot_cycles, plot_length and num_plot_steps.
void FtgComputeLife(Widget, XtPointer client, int) {
  _FtgData* d = client ? (_FtgData*)client : &global_ftg_data;
  if (!FtgValidData(d)) return;  // the button is not offered then
  // Without a flaw size of its own, the run starts at the first crack length in the file data.
  const double a0 = d->flaw_flag == 1 ? d->init_flaw_size : d->file_data->a[0];
  // Reset before each run: the integrators receive its address, and it still holds the point count
  // of the previous curve.
  num_plot_steps = FTG_PLOT_POINTS;
  // A negative length stands for no arrest; it is replaced only when the result is 2.
  life_arrest_length = -1.0f;
  int r = 0;
  if (d->loads_model == 1) {
    r = constant_amplitude(d, a0);
    if (r == 1 || r == 2) life_data_avail = 1;
  } else if (d->loads_model == 2) {
    // With no spectrum the FNK and Paris branches are both passed over, r stays 0 and not_computed
    // answers.
    _FtgSpectrum* spect = d->spect_data ? d->spect_data->spectrum : nullptr;
    if (d->growth_model == 1 && d->fnk_data && spect) {
      double dk_th = 0;
      int crit = 0;
      r = FtgSpectrumFNKLife(d->file_data, d->hist_trans_data, d->trans_data, spect, d->units,
                             a0, d->fnk_data, 0, d->thickness, d->retard_model, 0,
                             &num_plot_steps, plot_cycles, plot_length, &dk_th, &crit);
    } else if (d->growth_model == 2 && d->paris_data && spect) {
      // Written as a negated comparison, so a NaN yield stress is turned away along with zero and
      // negative ones.
      if (d->retard_model == 1 && !(d->paris_data->ys > 0)) {
        acknowledge({"A non-zero yield stress must be specified before",
                     "the Willenborg retardation model can be used."});
        return;
      }
      r = FtgSpectrumParisLife(d->file_data, d->hist_trans_data, d->trans_data, spect, a0,
                               d->paris_data, d->retard_model, 0, &num_plot_steps, plot_cycles,
                               plot_length);
    } else if (d->growth_model == 3 || d->growth_model == 4) {
      acknowledge({"Spectrum loading is integrated for the FNK and Paris models only."});
      return;
    }
  }
  if (r == -1) {
    below_threshold();
    return;
  }
  // Only 1 and 2 leave a curve to show, so all other results end before the plot.
  if (r != 1 && r != 2) {
    not_computed();
    return;
  }
  if (r == 2) {
    // The last point of the curve is where growth ended. It is set before stops_growing, which
    // prints it, and the curve up to that point is still plotted below.
    life_arrest_length = plot_length[num_plot_steps - 1];
    stops_growing();
  }
  FtgBlockingXYPlot(num_plot_steps, plot_cycles, plot_length, "cycles", "length");
}
