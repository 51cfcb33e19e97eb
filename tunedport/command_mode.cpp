// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_mode.hpp"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "common/numbered_error.hpp"
#include "design/procedures/duct_drawings.hpp"
#include "drawing/duct_drawing.hpp"
#include "platform/cp437.hpp"
#include "platform/disk/disk.hpp"
#include "platform/disk/host_files.hpp"
#include "platform/language.hpp"
#include "record/project.hpp"
#include "storage/error_messages.hpp"
#include "storage/items.hpp"
#include "storage/project_file.hpp"
#include "tunedport/command_batch.hpp"
#include "tunedport/command_design.hpp"
#include "tunedport/command_files.hpp"
#include "tunedport/command_output.hpp"
#include "tunedport/command_values.hpp"
#include "tunedport/command_verifica.hpp"
#include "tunedport/json_writer.hpp"

namespace tunedport {

const std::string_view HelpText =
    N_("Uso: tunedport [--help | --version]\n"
       "     tunedport --design TIPO [NOME=VALORE...] [--json] [--save FILE.CNX]\n"
       "               [--woofer DD:XMAX] [--ends N] [--temperature C]\n"
       "               [--measured FM] [--correct]\n"
       "               [--drawing DIR [--drawing-panels] [--svg-whole]]\n"
       "               [--driver Fs=..,Qes=..,Qms=..,Vas=..,Re=.. --power P\n"
       "                [--curves FILE.CSV]]\n"
       "     tunedport --design TIPO --batch [NOME=VALORE...] [--json] < progetti\n"
       "     tunedport --report FILE.CNX [--json] [--woofer DD:XMAX] [--ends N]\n"
       "               [--temperature C] [--measured FM] [--correct]\n"
       "               [--drawing DIR [--drawing-panels] [--svg-whole]]\n"
       "               [--driver Fs=..,Qes=..,Qms=..,Vas=..,Re=.. --power P\n"
       "                [--curves FILE.CSV]]\n"
       "\n"
       "Progetta il condotto di accordo di una cassa bass-reflex: l'accordo di un\n"
       "condotto fino a 16 sezioni, la lunghezza di un condotto per un accordo\n"
       "voluto, un condotto esponenziale a sezione rettangolare e i pannelli che lo\n"
       "costruiscono, la sezione rettangolare equivalente a un condotto tondo, più\n"
       "condotti al posto di uno. I progetti si salvano in file .CNX; le\n"
       "impostazioni si leggono dalla directory di avvio (WOOF30.DEF o CANA10.DEF).\n"
       "\n"
       "Senza file di definizione gli schermi sono monocromatici. Per i colori si\n"
       "copia nella directory di avvio il CANA10.DEF di esempio installato con il\n"
       "programma (man tunedport, COLORI):\n"
       "  cp /usr/share/doc/tunedport/examples/CANA10.DEF .\n"
       "(in /usr/local/share/doc/tunedport/examples/ se installato con cmake).\n"
       "\n"
       "Per uscire: \"fine lavoro\" nel menu principale (tasto q), poi \"si\";\n"
       "Ctrl+C in qualsiasi momento.\n"
       "\n"
       "Senza argomenti il programma si apre sul suo schermo. Dalla riga di comando:\n"
       "  --design TIPO    un progetto senza schermo; TIPO: fb (calcolo Fb),\n"
       "                   length (calcolo lunghezza), exponential (condotto\n"
       "                   esponenziale), rectangular (sezione rettangolare),\n"
       "                   multiple (condotti multipli)\n"
       "  NOME=VALORE      i campi della maschera: Vb Fb Ns Lt DMin DMax EMax Lc As\n"
       "                   AMax SPan Dt Ls Dm (maiuscole o minuscole), il punto come\n"
       "                   separatore decimale; per fb le sezioni come\n"
       "                   sections=D:L,D:L,... Un campo non dato vale quanto la\n"
       "                   maschera propone all'avvio; i limiti sono quelli della\n"
       "                   maschera\n"
       "  --report FILE    il progetto del file, come lo mostrano le finestre dei\n"
       "                   risultati\n"
       "  --save FILE      con --design: registra il progetto nel file (.cnx se il\n"
       "                   nome non ha estensione)\n"
       "  --drawing DIR    condotto esponenziale, con --design o --report: disegni\n"
       "                   PDF e SVG e distinta CSV dei pannelli nella directory DIR,\n"
       "                   col nome del file del progetto (DEFAULT senza --save):\n"
       "                   il PDF con la pianta e la sagoma 1:1, l'SVG con gli\n"
       "                   stessi fogli affiancati\n"
       "  --drawing-panels con --drawing: anche ogni pannello in scala 1:1, nel PDF\n"
       "                   e nell'SVG\n"
       "  --svg-whole      con --drawing: l'SVG come un solo disegno in scala 1:1\n"
       "                   (per plotter e macchine da taglio), non a fogli\n"
       "  --woofer DD:XMAX con --design o --report, tranne rectangular: le figure\n"
       "                   della verifica (Va, Va/c, il giudizio, F1, Fc, Ec; per il\n"
       "                   condotto esponenziale Vd, Fn) per il woofer di diametro DD\n"
       "                   (da 0 a 1000) ed escursione XMAX (da 0 a 100) in mm; 0\n"
       "                   vale non noto\n"
       "  --correct        condotto esponenziale, condotti multipli, calcolo\n"
       "                   lunghezza: la correzione del condotto come sarà costruito\n"
       "                   (rifiutata se con --woofer il condotto soffoca)\n"
       "  --ends N         le estremità del condotto costruito: 1 come il progetto\n"
       "                   (0.425 D a ogni estremità), 2 flangiate, 3 una flangiata\n"
       "                   (la prima sezione) e una libera, 4 libere\n"
       "  --temperature C  la temperatura dell'aria, da -20 a 50 °C (22.4)\n"
       "  --measured FM    l'accordo misurato della cassa costruita (da 1 a 1000 Hz):\n"
       "                   di quanto allungare o accorciare il condotto\n"
       "  --driver Fs=..,Qes=..,Qms=..,Vas=..,Re=..\n"
       "                   con --power e con --woofer (Dd e Xmax dati): il woofer\n"
       "                   a potenza nella cassa, Fs da 1 a 500 Hz, Qes da 0.05 a 5,\n"
       "                   Qms da 0.5 a 50, Vas da 0.1 a 5000 dmc, Re da 0.5 a 100\n"
       "                   ohm: Vp, Fv, Vp/c, il giudizio, Xp, Px, P5, P10, F3\n"
       "  --power P        la potenza del seno su Re, da 0.1 a 5000 W\n"
       "  --curves FILE    con --driver e --power: le curve da 10 a 200 Hz in CSV\n"
       "                   (f_hz,excursion_mm,air_speed_m_s,spl_db)\n"
       "  --batch          con --design: un progetto per riga dallo standard input\n"
       "                   (coppie NOME=VALORE separate da spazi, # commento); una\n"
       "                   riga di risultato per progetto, col numero della sua\n"
       "                   riga (line), una tabella separata da tabulazioni con i\n"
       "                   nomi in testa; righe di 1048576 byte al massimo\n"
       "                   Con --json una riga può dare anche Dd Xmax Fs Qes Qms Vas\n"
       "                   Re P (tutti e otto): la verifica e le figure a potenza\n"
       "  --json           un oggetto JSON per progetto (JSON Lines con --batch)\n"
       "  -h, --help       mostra questo testo\n"
       "  --version        mostra la versione\n"
       "\n"
       "I percorsi sono quelli del sistema (/home/anna/casse/box.cnx, o relativi\n"
       "alla directory di lavoro), e i messaggi li nominano come dati; ogni file\n"
       "scritto è nominato sullo standard error (scritto: PERCORSO) e, con --json,\n"
       "nell'elenco \"files\". Esempio:\n"
       "  tunedport --design exponential Vb=50 Fb=30 Lt=300 As=100 AMax=200\n"
       "\n"
       "Stato di uscita: 0 fatto; 1 progetto impossibile (accordo impossibile);\n"
       "2 argomenti errati, opzione sconosciuta o valore fuori dai limiti; 3 file\n"
       "che non si legge o non si scrive.");

namespace {

using platform::fill;
using platform::trUtf8;

// A correction's reason, which the JSON gives in the program's own words
// (each one text of the catalogue), said on standard error in the language
// in force. A design not made says its own (DesignOutcome::Said).
const std::string& said(const std::string& reason) {
  return trUtf8(reason.c_str());
}

// The statuses that HelpText promises to callers, so the numbers are part of the program's
// interface. NotMade also answers when the help or version text cannot be written.
constexpr int Done = 0, NotMade = 1, Usage = 2, FileFailure = 3;

struct Request {
  bool Help = false, Version = false, Json = false, Batch = false;
  bool Correct = false;
  bool DrawingPanels = false, SvgWhole = false;
  std::string Kind, Save, Report, Drawing, Woofer;
  bool DesignGiven = false, SaveGiven = false, ReportGiven = false, DrawingGiven = false,
       WooferGiven = false;
  // The verifica's conditions and a tuning measured.
  std::string Ends, Temperature, Measured;
  bool EndsGiven = false, TemperatureGiven = false, MeasuredGiven = false;
  // The design at power: the woofer's parameters, the power, the grid's file.
  std::string Driver, Power, Curves;
  bool DriverGiven = false, PowerGiven = false, CurvesGiven = false;
  std::vector<std::string> Pairs;
};

// Kept apart from ValueError so that commandMode can add the pointer to --help to these messages
// alone.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message of a parse error, in the program's words. CLI11 names the
// option first.
std::string parseMessage(const CLI::ParseError& e) {
  const std::string what = e.what();
  const std::string option = what.substr(0, what.find(':'));
  if (e.get_name() == "ArgumentMismatch") {
    if (what.find("missing") != std::string::npos)
      return fill(trUtf8("manca il valore di %s"), {option});
    return fill(trUtf8("%s va dato una volta sola"), {option});
  }
  return fill(trUtf8("argomenti errati (%s)"), {what});
}

Request parse(int argc, const char* const* argv) {
  Request r;
  CLI::App app("tunedport");
  // The help is the program's own, in its language; unknown arguments are refused
  // below, with a message of ours.
  app.set_help_flag();
  app.allow_extras();
  app.add_flag("-h,--help", r.Help);
  app.add_flag("--version", r.Version);
  app.add_flag("--json", r.Json);
  app.add_flag("--batch", r.Batch);
  CLI::Option* design = app.add_option("--design", r.Kind);
  CLI::Option* save = app.add_option("--save", r.Save);
  CLI::Option* report = app.add_option("--report", r.Report);
  CLI::Option* drawing = app.add_option("--drawing", r.Drawing);
  CLI::Option* woofer = app.add_option("--woofer", r.Woofer);
  app.add_flag("--correct", r.Correct);
  CLI::Option* ends = app.add_option("--ends", r.Ends);
  CLI::Option* temperature = app.add_option("--temperature", r.Temperature);
  CLI::Option* measured = app.add_option("--measured", r.Measured);
  CLI::Option* driver = app.add_option("--driver", r.Driver);
  CLI::Option* power = app.add_option("--power", r.Power);
  CLI::Option* curves = app.add_option("--curves", r.Curves);
  app.add_flag("--drawing-panels", r.DrawingPanels);
  app.add_flag("--svg-whole", r.SvgWhole);
  app.add_option("pairs", r.Pairs);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    throw UsageError(parseMessage(e));
  }
  if (r.Help || r.Version) return r;
  const std::vector<std::string> unknown = app.remaining();
  if (!unknown.empty())
    throw UsageError(fill(trUtf8("opzione sconosciuta: %s"), {echoed(unknown.front())}));
  r.DesignGiven = design->count() > 0;
  r.SaveGiven = save->count() > 0;
  r.ReportGiven = report->count() > 0;
  r.DrawingGiven = drawing->count() > 0;
  r.WooferGiven = woofer->count() > 0;
  r.EndsGiven = ends->count() > 0;
  r.TemperatureGiven = temperature->count() > 0;
  r.MeasuredGiven = measured->count() > 0;
  r.DriverGiven = driver->count() > 0;
  r.PowerGiven = power->count() > 0;
  r.CurvesGiven = curves->count() > 0;
  for (const auto& [given, name] :
       {std::pair{r.DrawingPanels, "--drawing-panels"}, {r.SvgWhole, "--svg-whole"}})
    if (given && !r.DrawingGiven)
      throw UsageError(fill(trUtf8("%s vale solo con --drawing"), {name}));
  if (r.DesignGiven == r.ReportGiven)
    throw UsageError(r.DesignGiven ? trUtf8("--design e --report non vanno insieme")
                                   : trUtf8("manca --design o --report"));
  if (r.ReportGiven && (!r.Pairs.empty() || r.Batch || r.SaveGiven))
    throw UsageError(
        trUtf8("--report vuole solo il file (con --json, --woofer, --ends, --temperature, "
               "--measured, --correct, --driver, --power, --curves, --drawing)"));
  for (const auto& [given, name] : {std::pair{r.SaveGiven, "--save"},
                                    {r.DrawingGiven, "--drawing"},
                                    {r.WooferGiven, "--woofer"},
                                    {r.Correct, "--correct"},
                                    {r.EndsGiven, "--ends"},
                                    {r.TemperatureGiven, "--temperature"},
                                    {r.MeasuredGiven, "--measured"},
                                    {r.DriverGiven, "--driver"},
                                    {r.PowerGiven, "--power"},
                                    {r.CurvesGiven, "--curves"}})
    if (r.Batch && given) throw UsageError(fill(trUtf8("%s non va con --batch"), {name}));
  return r;
}

namespace Err = common::Err;
using platform::host::Kind;

void takePath(const std::string& dos) {
  record::ProjectRecord& p = record::Project;
  p.ProjectPath = dos;
  p.ProjectDir = dos.substr(0, dos.rfind('\\') + 1);
  p.ProjectName = dos.substr(p.ProjectDir.size());
}

// The drive is set after the reset so that the reset cannot undo it.
void fresh() {
  record::resetProject();
  record::Project.CurrentDrive = "C:";
}

// What the output adds to a design's windows: the verifica, and the files
// written (host paths, the project first, then the drawings).
struct Additions {
  std::optional<Json> VerificaJson;
  std::string VerificaText;
  // The design at power, and its grid for --curves.
  std::optional<Json> PowerJson;
  std::string PowerText, CurvesCsv;
  std::vector<std::string> Files;
  std::string Drawing;  // the drawing's PDF among them
};

// What the verifica is asked for: the woofer, the conditions, a tuning
// measured.
VerificaAsked verificaAsked(const Request& r) {
  VerificaAsked a;
  if (r.WooferGiven) a.Woofer = readWoofer(r.Woofer);
  if (r.EndsGiven) a.Air.Ends = readEnds(r.Ends);
  if (r.TemperatureGiven) a.Air.Temperature = readTemperature(r.Temperature);
  if (r.MeasuredGiven) a.Measured = readMeasured(r.Measured);
  a.Given = r.WooferGiven || r.EndsGiven || r.TemperatureGiven || r.MeasuredGiven;
  return a;
}

// --driver and --power go together, with --woofer and both its figures;
// --curves with them. The driver and the power as given, or nothing asked.
std::optional<design::Driver> powerAsked(const Request& r) {
  if (r.CurvesGiven && !(r.DriverGiven && r.PowerGiven))
    throw UsageError(trUtf8("--curves vuole --driver e --power"));
  if (!r.DriverGiven && !r.PowerGiven) return std::nullopt;
  if (!r.DriverGiven)
    throw UsageError(trUtf8("--power vuole --driver Fs=..,Qes=..,Qms=..,Vas=..,Re=.."));
  if (!r.PowerGiven) throw UsageError(trUtf8("--driver vuole --power P"));
  if (!r.WooferGiven) throw UsageError(trUtf8("--driver e --power vogliono --woofer DD:XMAX"));
  const design::Woofer w = readWoofer(r.Woofer);
  if (w.Dd <= 0 || w.Xmax <= 0)
    throw UsageError(fill(trUtf8("--driver e --power vogliono --woofer con Dd e Xmax: manca %s"),
                          {w.Dd <= 0 && w.Xmax <= 0 ? trUtf8("Dd e Xmax")
                           : w.Dd <= 0              ? "Dd"
                                                    : "Xmax"}));
  design::Driver d = readDriver(r.Driver);
  d.P = readPower(r.Power);
  return d;
}

// The verifica of the record's design, as asked for, and the design at
// power where it is asked.
void addVerifica(const Request& r, bool computedHere, Additions& add) {
  const VerificaAsked asked = verificaAsked(r);
  if (!asked.Given) return;
  const design::Verifica v =
      design::verificaOf(record::Project, asked.Woofer, computedHere, asked.Air, asked.Measured);
  add.VerificaJson = verificaJson(v);
  add.VerificaText = verificaText(v);
  const std::optional<design::Driver> driver = powerAsked(r);
  if (!driver) return;
  const std::optional<design::PowerInputs> in =
      design::powerInputsOf(v, record::Project.Vb, asked.Woofer, *driver);
  // Every kind with a verifica tunes; a record that gives no tuning or no
  // section has nothing to drive.
  if (!in) throw common::NumberedError(common::Err::IllegalFunctionCall);
  const design::AtPower at = design::atPower(*in);
  add.PowerJson = powerJson(at, true);
  add.PowerText = powerText(at, driver->P);
  if (r.CurvesGiven) add.CurvesCsv = curvesCsv(at);
}

// The design corrected as --correct asks; the reason when it cannot be.
std::optional<std::string> corrected(const Request& r, bool computedHere) {
  if (r.Correct) return correctDuct(record::Project, computedHere, verificaAsked(r));
  return std::nullopt;
}

// The design on `out`, with what is added to it.
void write(std::ostream& out, const ShownDesign& shown, bool json, const Additions& add) {
  if (json) {
    std::string text;
    JsonWriter w(text, 2);
    w.beginObject();
    designMembers(w, shown);
    if (add.VerificaJson) {
      w.key("verifica");
      writeTree(w, *add.VerificaJson);
    }
    if (add.PowerJson) {
      w.key("power");
      writeTree(w, *add.PowerJson);
    }
    if (!add.Drawing.empty()) w.member("drawing", add.Drawing);
    if (!add.Files.empty()) {
      w.key("files").beginArray();
      for (const std::string& file : add.Files) w.text(file);
      w.endArray();
    }
    w.endObject();
    out << text << '\n';
  } else {
    out << designText(shown) << add.VerificaText << add.PowerText;
  }
}

// Each file written, on the error stream.
void tellWritten(std::ostream& err, const Additions& add) {
  for (const std::string& file : add.Files) err << fill(trUtf8("scritto: %s"), {file}) << '\n';
}

// The drawings of the record's flared duct in the host folder `dir`, named
// after the project's file (`project`, its host name; "" for none): the
// host paths of the three files, or the failure's message.
struct Drawn {
  std::vector<std::string> Files;
  std::string Failure;
};
Drawn drawDuct(const std::string& dir, const std::string& project,
               const drawing::DrawingOptions& options, const design::Conditions& air) {
  if (!drawing::pdfAvailable()) return {{}, trUtf8(design::DrawingUnavailable.data())};
  const std::string folder = dir.ends_with('/') ? dir : dir + "/";
  std::string dosDir, failed;
  try {
    dosDir = platform::disk::dosPathOf(dir);
  } catch (const common::NumberedError& e) {
    return {{}, fileMessage(e, dir, true)};
  }
  if (!dosDir.ends_with('\\')) return {{}, fileMessage(Err::PathNotFound, dir, true)};
  const design::DrawingNames names = design::drawingNames(project);
  try {
    for (const std::string& name : names) {
      failed = dosDir + name;
      refuseOtherCase(folder + name, failed);
    }
    failed.clear();
    // The sheets name the project by its file as given, never by its DOS
    // alias (woofer-left.cnx, not WO~G8RZB.CNX).
    record::ProjectRecord named = record::Project;
    if (!project.empty()) named.ProjectName = project;
    design::writeDuctDrawings(named, dosDir, names, options, &failed, air);
  } catch (const common::NumberedError& e) {
    const std::string name = failed.substr(failed.find_last_of('\\') + 1);
    return {{}, fileMessage(e, folder + name)};
  }
  return {{folder + names[0], folder + names[1], folder + names[2]}, ""};
}

// Why the record's flared duct cannot be drawn, where --drawing asks for it.
std::optional<std::string> undrawable(const Request& r) {
  if (!r.DrawingGiven) return std::nullopt;
  return design::undrawableDuct(record::Project);
}

// --woofer and the verifica's options are for the kinds that have a
// verifica; --drawing is the flared duct's.
void checkExponentialOnly(const Request& r, ProjectType type) {
  if (r.WooferGiven && procedureFor(type).Duct == nullptr) {
    std::string kinds;
    for (const design::Procedure& procedure : design::procedures())
      if (procedure.Duct != nullptr)
        kinds += (kinds.empty() ? "" : ", ") + std::string(procedure.CommandName);
    throw UsageError(fill(trUtf8("--woofer vale per %s"), {kinds}));
  }
  if (const std::optional<std::string> why =
          verificaUsage(type, r.EndsGiven || r.TemperatureGiven || r.MeasuredGiven, r.Correct))
    throw UsageError(*why);
  if (type == ProjectType::Exponential) return;
  if (r.DrawingGiven) throw UsageError(trUtf8("--drawing vale solo per il condotto esponenziale"));
}

// The project file through the atomic writer, the path shown written into
// it.
void saveProject(const FilePaths& paths) {
  if (paths.Shown.ends_with('\\') || platform::host::kindOf(paths.Host) == Kind::Folder)
    common::raiseError(common::Err::BadFileName);
  refuseOtherCase(paths.Host, paths.Reach);
  storage::StringSink text;
  storage::LineWriter lines(text);
  storage::writeProject(lines, paths.Shown);
  platform::disk::ReplacementFile file(paths.Reach);
  file.write(text.Text);
  file.commit();
  record::markSaved();
}

// The grid of the design at power as CSV, through the atomic writer as the
// project file: the host path written, or the failure's message.
std::optional<std::string> writeCurves(const std::string& given, const std::string& csv) {
  std::string host = given;
  try {
    const FilePaths paths = filePaths(given);
    host = paths.Host;
    if (paths.Shown.ends_with('\\') || platform::host::kindOf(paths.Host) == Kind::Folder)
      common::raiseError(common::Err::BadFileName);
    refuseOtherCase(paths.Host, paths.Reach);
    platform::disk::ReplacementFile file(paths.Reach);
    file.write(csv);
    file.commit();
  } catch (const common::NumberedError& e) {
    return fileMessage(e, host);
  }
  return std::nullopt;
}

// --curves where asked for, into the files written; false on a failure,
// told on `err`.
bool curvesWritten(const Request& r, Additions& add, std::ostream& err) {
  if (!r.CurvesGiven) return true;
  if (const std::optional<std::string> failure = writeCurves(r.Curves, add.CurvesCsv)) {
    tellWritten(err, add);
    err << "tunedport: " << *failure << '\n';
    return false;
  }
  add.Files.push_back(r.Curves);
  return true;
}

// The drawings where asked for, then the design on `out` and the files
// written on `err`. A drawing that fails still leaves the design written.
int drawAndWrite(const Request& r, const std::string& project, const ShownDesign& shown,
                 Additions& add, std::ostream& out, std::ostream& err) {
  Drawn drawn;
  if (r.DrawingGiven) {
    // The template's note gives the stack's tuning under the conditions
    // asked for (--ends, --temperature).
    drawn = drawDuct(r.Drawing, project.empty() ? "" : fileName(project),
                     {r.DrawingPanels, r.SvgWhole}, verificaAsked(r).Air);
    if (!drawn.Files.empty()) add.Drawing = drawn.Files.front();
    add.Files.insert(add.Files.end(), drawn.Files.begin(), drawn.Files.end());
  }
  write(out, shown, r.Json, add);
  tellWritten(err, add);
  if (!drawn.Failure.empty()) {
    err << "tunedport: " << drawn.Failure << '\n';
    return FileFailure;
  }
  return Done;
}

int design(const Request& r, std::istream& in, std::ostream& out, std::ostream& err) {
  const design::Procedure* procedure = design::procedureNamed(r.Kind);
  if (!procedure)
    throw UsageError(
        fill(trUtf8("tipo di progetto sconosciuto: %s (fb, length, exponential, rectangular, "
                    "multiple)"),
             {echoed(r.Kind)}));
  const ProjectType type = procedure->Type;
  checkExponentialOnly(r, type);
  powerAsked(r);
  const DesignValues values = readPairs(type, r.Pairs);
  if (r.Batch) return runBatch(type, values, r.Json, in, out, err);

  fresh();
  record::ProjectRecord& p = record::Project;
  FilePaths paths;
  if (r.SaveGiven) {
    try {
      paths = filePaths(r.Save, true);
    } catch (const common::NumberedError& e) {
      err << "tunedport: " << fileMessage(e, projectPath(r.Save)) << '\n';
      return FileFailure;
    }
    takePath(paths.Shown);
  }
  applyValues(type, values, p);
  const std::vector<InputValue> inputs = formInputs(type, p);
  const DesignOutcome outcome = runDesign(type, p);
  std::optional<std::string> notMade;
  std::string notMadeSaid;
  if (!outcome.Made) {
    notMade = outcome.Reason;
    notMadeSaid = outcome.Said;
  } else if ((notMade = corrected(r, true))) {
    notMadeSaid = said(*notMade);
  }
  if (notMade) {
    if (r.Json) {
      std::string text;
      JsonWriter w(text, 2);
      w.beginObject();
      failedMembers(w, type, inputs, *notMade);
      w.endObject();
      out << text << '\n';
    }
    err << "tunedport: " << notMadeSaid << '\n';
    return NotMade;
  }
  // Everything is worked out before anything is written: values the
  // verifica or the windows cannot take, or a drawing cannot, leave every
  // file as it was.
  Additions add;
  addVerifica(r, true, add);
  ShownDesign shown = shownDesign(type, p, inputs, true);
  shown.Project = paths.Host;
  if (const std::optional<std::string> why = undrawable(r)) {
    err << "tunedport: " << *why << '\n';
    return NotMade;
  }
  if (r.SaveGiven) {
    try {
      saveProject(paths);
    } catch (const common::NumberedError& e) {
      err << "tunedport: " << fileMessage(e, paths.Host) << '\n';
      return FileFailure;
    }
    add.Files.push_back(paths.Host);
  }
  if (!curvesWritten(r, add, err)) return FileFailure;
  return drawAndWrite(r, paths.Host, shown, add, out, err);
}

int report(const Request& r, std::ostream& out, std::ostream& err) {
  fresh();
  record::ProjectRecord& p = record::Project;
  FilePaths paths;
  try {
    paths = filePaths(r.Report);
  } catch (const common::NumberedError& e) {
    err << "tunedport: " << fileMessage(e, r.Report) << '\n';
    return FileFailure;
  }
  // As "carica..." finds it: a file that is missing or empty is not there.
  if (platform::host::kindOf(paths.Host) != Kind::Folder &&
      (paths.Shown.ends_with('\\') || platform::disk::fileLength(paths.Reach) <= 0)) {
    err << "tunedport: " << fileMessage(Err::FileNotFound, paths.Host) << '\n';
    return FileFailure;
  }
  try {
    if (platform::host::kindOf(paths.Host) == Kind::Folder) common::raiseError(Err::BadFileName);
    storage::readProjectFile(paths.Reach);
  } catch (const common::NumberedError& e) {
    err << "tunedport: " << fileMessage(e, paths.Host) << '\n';
    return FileFailure;
  }
  record::markLoaded();
  takePath(paths.Shown);
  const design::Procedure* procedure = design::procedureOf(p.ProjectType);
  if (!procedure) {
    err << "tunedport: " << fileMessage(Err::InputPastEnd, paths.Host) << '\n';
    return FileFailure;
  }
  const ProjectType type = procedure->Type;
  checkExponentialOnly(r, type);
  powerAsked(r);
  std::vector<InputValue> inputs = formInputs(type, p);
  // What the file does not hold: the panels' thickness and the multiple
  // ducts' diameter.
  for (InputValue& in : inputs)
    if ((type == ProjectType::Exponential && in.Name == "SPan") ||
        (type == ProjectType::MultipleDucts && in.Name == "Dm"))
      in.Value.reset();
  if (const std::optional<std::string> notMade = corrected(r, false)) {
    err << "tunedport: " << said(*notMade) << '\n';
    return NotMade;
  }
  Additions add;
  addVerifica(r, false, add);
  ShownDesign shown = shownDesign(type, p, inputs, false);
  shown.Project = paths.Host;
  if (const std::optional<std::string> why = undrawable(r)) {
    err << "tunedport: " << *why << '\n';
    return NotMade;
  }
  if (!curvesWritten(r, add, err)) return FileFailure;
  return drawAndWrite(r, paths.Host, shown, add, out, err);
}

}  // namespace

std::optional<int> commandMode(int argc, const char* const* argv, std::string_view version,
                               std::istream& in, std::ostream& out, std::ostream& err) {
  if (argc <= 1) return std::nullopt;
  int status = Done;
  try {
    const Request r = parse(argc, argv);
    if (r.Help || r.Version) {
      out << (r.Help ? std::string_view(trUtf8(HelpText.data())) : version) << '\n';
      out.flush();
      // A text that never arrived (a closed pipe, a full disk) is a file
      // that could not be written.
      if (out) return Done;
      err << "tunedport: " << fileMessage(common::Err::DeviceIo, "") << '\n';
      return FileFailure;
    }
    status = r.DesignGiven ? design(r, in, out, err) : report(r, out, err);
  } catch (const UsageError& e) {
    err << "tunedport: " << e.what() << '\n' << trUtf8("(tunedport --help per l'uso)") << '\n';
    return Usage;
  } catch (const ValueError& e) {
    err << "tunedport: " << e.what() << '\n';
    return Usage;
  } catch (const common::NumberedError& e) {
    // Values the design cannot take, found past its run (the verifica, the
    // correction, the windows' lines): nothing has been written yet.
    err << "tunedport: " << valueFailureSaid(e.number()) << '\n';
    return NotMade;
  }
  out.flush();
  if (!out) {
    // Results that never arrived (a closed pipe, a full disk) are a file
    // that could not be written.
    err << "tunedport: " << fileMessage(common::Err::DeviceIo, "") << '\n';
    return FileFailure;
  }
  return status;
}

std::optional<int> commandMode(int argc, const char* const* argv, std::string_view version) {
  return commandMode(argc, argv, version, std::cin, std::cout, std::cerr);
}

}  // namespace tunedport
