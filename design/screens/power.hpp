// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "design/procedures/power_plot.hpp"
#include "design/procedures/verifica.hpp"

// The design at power on the screen: W on the VERIFICA asks the woofer's
// parameters and the power, shows the figures in "A POTENZA" over the
// result window and, with G, the curves against frequency in the largest
// window.
namespace design {

// The verifica gives what the design at power needs: the duct's tuning as
// built and its narrowest section.
bool atPowerShown(const Verifica& v);

// W, with the VERIFICA closed: "DATI DEL WOOFER" first where Dd or Xmax is
// not known, then "PARAMETRI DEL WOOFER", then "A POTENZA" until a key
// other than P and G closes it. Esc in a form goes straight back. The
// result window under it is as it was on return.
void runAtPower();

// P on the plot of `curve` as G opens it, the cursor at its peak: the plot
// and the figures at power of the record's design, for the woofer and the
// conditions kept for the run, printed as a result window's report. False,
// with nothing asked or printed, where the run's values give no figures at
// power.
bool printPlotAtPower(PlotCurve curve);

}  // namespace design
