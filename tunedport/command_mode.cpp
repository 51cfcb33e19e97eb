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
#include "platform/disk.hpp"
#include "record/project.hpp"
#include "storage/error_messages.hpp"
#include "storage/items.hpp"
#include "storage/project_file.hpp"
#include "tunedport/command_batch.hpp"
#include "tunedport/command_design.hpp"
#include "tunedport/command_output.hpp"
#include "tunedport/command_values.hpp"
#include "tunedport/command_verifica.hpp"

namespace tunedport {

const std::string_view HelpText =
    "Uso: tunedport [--help | --version]\n"
    "     tunedport --design TIPO [NOME=VALORE...] [--json] [--save FILE.CNX]\n"
    "     tunedport --design TIPO --batch [NOME=VALORE...] [--json] < progetti\n"
    "     tunedport --report FILE.CNX [--json]\n"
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
    "  --save FILE      con --design: registra il progetto nel file\n"
    "  --drawing DIR    condotto esponenziale: disegni PDF e SVG e distinta CSV\n"
    "                   dei pannelli nella directory DIR, col nome del progetto\n"
    "  --woofer DD:XMAX le figure della verifica (Va, Va/c, il giudizio, F1, Fc, Ec;\n"
    "                   per il condotto esponenziale Vd, Fn) per il woofer di\n"
    "                   diametro DD ed escursione XMAX in mm\n"
    "  --correct        condotto esponenziale, condotti multipli, calcolo\n"
    "                   lunghezza: la correzione del condotto come sarà costruito\n"
    "                   (rifiutata se con --woofer il condotto soffoca)\n"
    "  --ends N         le estremità del condotto costruito: 1 come il progetto\n"
    "                   (0.425 D a ogni estremità), 2 flangiate, 3 una flangiata\n"
    "                   (la prima sezione) e una libera, 4 libere\n"
    "  --temperature C  la temperatura dell'aria, da -20 a 50 °C (22.4)\n"
    "  --measured FM    l'accordo misurato della cassa costruita (da 1 a 1000 Hz):\n"
    "                   di quanto allungare o accorciare il condotto\n"
    "  --batch          con --design: un progetto per riga dallo standard input\n"
    "                   (coppie NOME=VALORE separate da spazi, # commento); una\n"
    "                   riga di risultato per progetto, una tabella separata da\n"
    "                   tabulazioni con la riga dei nomi in testa\n"
    "  --json           un oggetto JSON per progetto (JSON Lines con --batch)\n"
    "  -h, --help       mostra questo testo\n"
    "  --version        mostra la versione\n"
    "\n"
    "I percorsi sono quelli del sistema (/home/anna/casse/box.cnx, o relativi\n"
    "alla directory di lavoro). Esempio:\n"
    "  tunedport --design exponential Vb=50 Fb=30 Lt=300 As=100 AMax=200\n"
    "\n"
    "Stato di uscita: 0 fatto; 1 progetto impossibile (accordo impossibile);\n"
    "2 argomenti errati, opzione sconosciuta o valore fuori dai limiti; 3 file\n"
    "che non si legge o non si scrive.";

namespace {

constexpr int Done = 0, NotMade = 1, Usage = 2, FileFailure = 3;

struct Request {
  bool Help = false, Version = false, Json = false, Batch = false;
  bool Correct = false;
  std::string Kind, Save, Report, Drawing, Woofer;
  bool DesignGiven = false, SaveGiven = false, ReportGiven = false, DrawingGiven = false,
       WooferGiven = false;
  // The verifica's conditions and a tuning measured.
  std::string Ends, Temperature, Measured;
  bool EndsGiven = false, TemperatureGiven = false, MeasuredGiven = false;
  std::vector<std::string> Pairs;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message of a parse error, Italian. CLI11 names the option first.
std::string parseMessage(const CLI::ParseError& e) {
  const std::string what = e.what();
  const std::string option = what.substr(0, what.find(':'));
  if (e.get_name() == "ArgumentMismatch") {
    if (what.find("missing") != std::string::npos) return "manca il valore di " + option;
    return option + " va dato una volta sola";
  }
  return "argomenti errati (" + what + ")";
}

Request parse(int argc, const char* const* argv) {
  Request r;
  CLI::App app("tunedport");
  // The help is the program's own, Italian; unknown arguments are refused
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
  app.add_option("pairs", r.Pairs);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    throw UsageError(parseMessage(e));
  }
  if (r.Help || r.Version) return r;
  const std::vector<std::string> unknown = app.remaining();
  if (!unknown.empty()) throw UsageError("opzione sconosciuta: " + echoed(unknown.front()));
  r.DesignGiven = design->count() > 0;
  r.SaveGiven = save->count() > 0;
  r.ReportGiven = report->count() > 0;
  r.DrawingGiven = drawing->count() > 0;
  r.WooferGiven = woofer->count() > 0;
  r.EndsGiven = ends->count() > 0;
  r.TemperatureGiven = temperature->count() > 0;
  r.MeasuredGiven = measured->count() > 0;
  if (r.DesignGiven == r.ReportGiven)
    throw UsageError(r.DesignGiven ? "--design e --report non vanno insieme"
                                   : "manca --design o --report");
  if (r.ReportGiven && (!r.Pairs.empty() || r.Batch || r.SaveGiven))
    throw UsageError("--report vuole solo il file (con --json, --drawing)");
  for (const auto& [given, name] : {std::pair{r.SaveGiven, "--save"},
                                    {r.DrawingGiven, "--drawing"},
                                    {r.WooferGiven, "--woofer"},
                                    {r.Correct, "--correct"},
                                    {r.EndsGiven, "--ends"},
                                    {r.TemperatureGiven, "--temperature"},
                                    {r.MeasuredGiven, "--measured"}})
    if (r.Batch && given) throw UsageError(std::string(name) + " non va con --batch");
  return r;
}

// The message of a file's error as the screens give it, naming `path`.
std::string fileMessage(int number, const std::string& path) {
  std::string text = storage::errorMessage(number, {path, "C:", ""});
  if (text.empty()) text = "errore " + std::to_string(number);
  return platform::cp437ToUtf8(text);
}

// A file named on the command line: its DOS form, as the program shows it,
// and the DOS path that reaches the host name itself.
struct FilePaths {
  std::string Shown, Reach;
};
FilePaths filePaths(const std::string& host) {
  FilePaths paths;
  paths.Shown = platform::disk::dosPathOf(host);
  const std::string dir = paths.Shown.substr(0, paths.Shown.rfind('\\') + 1);
  const std::size_t slash = host.find_last_of('/');
  paths.Reach = dir + (slash == std::string::npos ? host : host.substr(slash + 1));
  if (paths.Shown.ends_with('\\')) paths.Reach = paths.Shown;
  return paths;
}

void takePath(const std::string& dos) {
  record::ProjectRecord& p = record::Project;
  p.ProjectPath = dos;
  p.ProjectDir = dos.substr(0, dos.rfind('\\') + 1);
  p.ProjectName = dos.substr(p.ProjectDir.size());
}

void fresh() {
  record::resetProject();
  record::Project.CurrentDrive = "C:";
}

// What the output adds to a design's windows: the verifica, the path of
// the drawing.
struct Additions {
  std::optional<Json> VerificaJson;
  std::string VerificaText;
  std::string Drawing;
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

// The verifica of the record's design, as asked for.
void addVerifica(const Request& r, bool computedHere, Additions& add) {
  const VerificaAsked asked = verificaAsked(r);
  if (!asked.Given) return;
  const design::Verifica v =
      design::verificaOf(record::Project, asked.Woofer, computedHere, asked.Air, asked.Measured);
  add.VerificaJson = verificaJson(v);
  add.VerificaText = verificaText(v);
}

// The design corrected as --correct asks; the reason when it cannot be.
std::optional<std::string> corrected(const Request& r, bool computedHere) {
  if (r.Correct) return correctDuct(record::Project, computedHere, verificaAsked(r));
  return std::nullopt;
}

// The design on `out`, with what is added to it.
void write(std::ostream& out, const ShownDesign& shown, bool json, const Additions& add) {
  if (json) {
    Json j = designJson(shown);
    if (add.VerificaJson) j["verifica"] = *add.VerificaJson;
    if (!add.Drawing.empty()) j["drawing"] = platform::cp437ToUtf8(add.Drawing);
    out << j.dump(2) << '\n';
  } else {
    out << designText(shown) << add.VerificaText;
    if (!add.Drawing.empty())
      out << "\ndisegno scritto: " << platform::cp437ToUtf8(add.Drawing) << '\n';
  }
}

// The drawings of the record's flared duct in the host directory `dir`,
// named after the project; the PDF's DOS path, or the failure's message.
struct Drawn {
  std::string Pdf, Failure;
};
Drawn drawDuct(const std::string& dir) {
  if (!drawing::pdfAvailable()) return {"", std::string(design::DrawingUnavailable)};
  std::string dosDir, failed;
  try {
    dosDir = platform::disk::dosPathOf(dir);
  } catch (const common::NumberedError& e) {
    return {"", fileMessage(e.number(), dir)};
  }
  if (!dosDir.ends_with('\\')) return {"", fileMessage(common::Err::PathNotFound, dir)};
  try {
    return {design::writeDuctDrawings(record::Project, dosDir, &failed), ""};
  } catch (const common::NumberedError& e) {
    return {"", fileMessage(e.number(), failed.empty() ? dosDir : failed)};
  }
}

// Why the record's flared duct cannot be drawn, where --drawing asks for it.
std::optional<std::string> undrawable(const Request& r) {
  if (!r.DrawingGiven) return std::nullopt;
  return design::undrawableDuct(record::Project);
}

// --drawing is the flared duct's; the verifica's options are the kinds'
// that have them.
void checkExponentialOnly(const Request& r, ProjectType type) {
  if (const std::optional<std::string> why =
          verificaUsage(type, r.EndsGiven || r.TemperatureGiven || r.MeasuredGiven, r.Correct))
    throw UsageError(*why);
  if (type == ProjectType::Exponential) return;
  if (r.DrawingGiven) throw UsageError("--drawing vale solo per il condotto esponenziale");
}

// The project file through the atomic writer, the path shown written into
// it.
void saveProject(const FilePaths& paths) {
  if (paths.Shown.ends_with('\\')) common::raiseError(common::Err::BadFileName);
  storage::StringSink text;
  storage::LineWriter lines(text);
  storage::writeProject(lines, paths.Shown);
  platform::disk::ReplacementFile file(paths.Reach);
  file.write(text.Text);
  file.commit();
  record::markSaved();
}

int design(const Request& r, std::istream& in, std::ostream& out, std::ostream& err) {
  const design::Procedure* procedure = design::procedureNamed(r.Kind);
  if (!procedure)
    throw UsageError("tipo di progetto sconosciuto: " + echoed(r.Kind) +
                     " (fb, length, exponential, rectangular, multiple)");
  const ProjectType type = procedure->Type;
  checkExponentialOnly(r, type);
  const DesignValues values = readPairs(type, r.Pairs);
  if (r.Batch) return runBatch(type, values, r.Json, in, out, err);

  fresh();
  record::ProjectRecord& p = record::Project;
  FilePaths paths;
  if (r.SaveGiven) {
    try {
      paths = filePaths(r.Save);
    } catch (const common::NumberedError& e) {
      err << "tunedport: " << fileMessage(e.number(), r.Save) << '\n';
      return FileFailure;
    }
    takePath(paths.Shown);
  }
  applyValues(type, values, p);
  const std::vector<InputValue> inputs = formInputs(type, p);
  const DesignOutcome outcome = runDesign(type, p);
  std::optional<std::string> notMade;
  if (!outcome.Made) notMade = outcome.Reason;
  if (!notMade) notMade = corrected(r, true);
  if (notMade) {
    if (r.Json) out << failedJson(type, inputs, *notMade).dump(2) << '\n';
    err << "tunedport: " << *notMade << '\n';
    return NotMade;
  }
  // Everything is worked out before anything is written: values the
  // verifica or the windows cannot take, or a drawing cannot, leave every
  // file as it was.
  Additions add;
  addVerifica(r, true, add);
  const ShownDesign shown = shownDesign(type, p, inputs, true);
  if (const std::optional<std::string> why = undrawable(r)) {
    err << "tunedport: " << *why << '\n';
    return NotMade;
  }
  if (r.SaveGiven) {
    try {
      saveProject(paths);
    } catch (const common::NumberedError& e) {
      err << "tunedport: " << fileMessage(e.number(), paths.Shown) << '\n';
      return FileFailure;
    }
  }
  Drawn drawn;
  if (r.DrawingGiven) drawn = drawDuct(r.Drawing);
  add.Drawing = drawn.Pdf;
  write(out, shown, r.Json, add);
  if (!drawn.Failure.empty()) {
    err << "tunedport: " << drawn.Failure << '\n';
    return FileFailure;
  }
  return Done;
}

int report(const Request& r, std::ostream& out, std::ostream& err) {
  fresh();
  record::ProjectRecord& p = record::Project;
  FilePaths paths;
  try {
    paths = filePaths(r.Report);
  } catch (const common::NumberedError& e) {
    err << "tunedport: " << fileMessage(e.number(), r.Report) << '\n';
    return FileFailure;
  }
  // As "carica..." finds it: a file that is missing or empty is not there.
  if (paths.Shown.ends_with('\\') || platform::disk::fileLength(paths.Reach) <= 0) {
    err << "tunedport: " << fileMessage(common::Err::FileNotFound, paths.Shown) << '\n';
    return FileFailure;
  }
  try {
    storage::readProjectFile(paths.Reach);
  } catch (const common::NumberedError& e) {
    err << "tunedport: " << fileMessage(e.number(), paths.Shown) << '\n';
    return FileFailure;
  }
  record::markLoaded();
  takePath(paths.Shown);
  const design::Procedure* procedure = design::procedureOf(p.ProjectType);
  if (!procedure) {
    err << "tunedport: " << fileMessage(common::Err::InputPastEnd, paths.Shown) << '\n';
    return FileFailure;
  }
  const ProjectType type = procedure->Type;
  checkExponentialOnly(r, type);
  std::vector<InputValue> inputs = formInputs(type, p);
  // What the file does not hold: the panels' thickness and the multiple
  // ducts' diameter.
  for (InputValue& in : inputs)
    if ((type == ProjectType::Exponential && in.Name == "SPan") ||
        (type == ProjectType::MultipleDucts && in.Name == "Dm"))
      in.Value.reset();
  if (const std::optional<std::string> notMade = corrected(r, false)) {
    err << "tunedport: " << *notMade << '\n';
    return NotMade;
  }
  Additions add;
  addVerifica(r, false, add);
  const ShownDesign shown = shownDesign(type, p, inputs, false);
  if (const std::optional<std::string> why = undrawable(r)) {
    err << "tunedport: " << *why << '\n';
    return NotMade;
  }
  Drawn drawn;
  if (r.DrawingGiven) drawn = drawDuct(r.Drawing);
  add.Drawing = drawn.Pdf;
  write(out, shown, r.Json, add);
  if (!drawn.Failure.empty()) {
    err << "tunedport: " << drawn.Failure << '\n';
    return FileFailure;
  }
  return Done;
}

}  // namespace

std::optional<int> commandMode(int argc, const char* const* argv, std::string_view version,
                               std::istream& in, std::ostream& out, std::ostream& err) {
  if (argc <= 1) return std::nullopt;
  int status = Done;
  try {
    const Request r = parse(argc, argv);
    if (r.Help || r.Version) {
      out << (r.Help ? HelpText : version) << '\n';
      out.flush();
      // A text that never arrived (a closed pipe, a full disk) is a file
      // that could not be written.
      if (out) return Done;
      err << "tunedport: " << fileMessage(common::Err::DeviceIo, "") << '\n';
      return FileFailure;
    }
    status = r.DesignGiven ? design(r, in, out, err) : report(r, out, err);
  } catch (const UsageError& e) {
    err << "tunedport: " << e.what() << "\n(tunedport --help per l'uso)\n";
    return Usage;
  } catch (const ValueError& e) {
    err << "tunedport: " << e.what() << '\n';
    return Usage;
  } catch (const common::NumberedError& e) {
    // Values the design cannot take, found past its run (the verifica, the
    // correction, the windows' lines): nothing has been written yet.
    err << "tunedport: " << valueFailure(e.number()) << '\n';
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
