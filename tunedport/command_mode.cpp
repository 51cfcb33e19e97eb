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
#include "platform/host_files.hpp"
#include "record/project.hpp"
#include "storage/error_messages.hpp"
#include "storage/items.hpp"
#include "storage/project_file.hpp"
#include "tunedport/command_batch.hpp"
#include "tunedport/command_design.hpp"
#include "tunedport/command_output.hpp"
#include "tunedport/command_values.hpp"
#include "tunedport/command_verifica.hpp"
#include "tunedport/json_writer.hpp"

namespace tunedport {

const std::string_view HelpText =
    "Uso: tunedport [--help | --version]\n"
    "     tunedport --design TIPO [NOME=VALORE...] [--json] [--save FILE.CNX]\n"
    "               [--woofer DD:XMAX] [--correct]\n"
    "               [--drawing DIR [--drawing-panels] [--svg-whole]]\n"
    "     tunedport --design TIPO --batch [NOME=VALORE...] [--json] < progetti\n"
    "     tunedport --report FILE.CNX [--json] [--woofer DD:XMAX] [--correct]\n"
    "               [--drawing DIR [--drawing-panels] [--svg-whole]]\n"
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
    "                   della verifica (Va, Va/c, il giudizio, F1; per il condotto\n"
    "                   esponenziale Fc, Ec, Vd, Fn) per il woofer di diametro DD\n"
    "                   (da 0 a 1000) ed escursione XMAX (da 0 a 100) in mm; 0\n"
    "                   vale non noto\n"
    "  --correct        condotto esponenziale, con --design o --report: la\n"
    "                   correzione del condotto come sarà costruito\n"
    "  --batch          con --design: un progetto per riga dallo standard input\n"
    "                   (coppie NOME=VALORE separate da spazi, # commento); una\n"
    "                   riga di risultato per progetto, col numero della sua\n"
    "                   riga (line), una tabella separata da tabulazioni con i\n"
    "                   nomi in testa; righe di 1048576 byte al massimo\n"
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
    "che non si legge o non si scrive.";

namespace {

constexpr int Done = 0, NotMade = 1, Usage = 2, FileFailure = 3;

struct Request {
  bool Help = false, Version = false, Json = false, Batch = false;
  bool Correct = false;
  bool DrawingPanels = false, SvgWhole = false;
  std::string Kind, Save, Report, Drawing, Woofer;
  bool DesignGiven = false, SaveGiven = false, ReportGiven = false, DrawingGiven = false,
       WooferGiven = false;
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
  if (!unknown.empty()) throw UsageError("opzione sconosciuta: " + echoed(unknown.front()));
  r.DesignGiven = design->count() > 0;
  r.SaveGiven = save->count() > 0;
  r.ReportGiven = report->count() > 0;
  r.DrawingGiven = drawing->count() > 0;
  r.WooferGiven = woofer->count() > 0;
  for (const auto& [given, name] :
       {std::pair{r.DrawingPanels, "--drawing-panels"}, {r.SvgWhole, "--svg-whole"}})
    if (given && !r.DrawingGiven) throw UsageError(std::string(name) + " vale solo con --drawing");
  if (r.DesignGiven == r.ReportGiven)
    throw UsageError(r.DesignGiven ? "--design e --report non vanno insieme"
                                   : "manca --design o --report");
  if (r.ReportGiven && (!r.Pairs.empty() || r.Batch || r.SaveGiven))
    throw UsageError("--report vuole solo il file (con --json, --woofer, --correct, --drawing)");
  for (const auto& [given, name] : {std::pair{r.SaveGiven, "--save"},
                                    {r.DrawingGiven, "--drawing"},
                                    {r.WooferGiven, "--woofer"},
                                    {r.Correct, "--correct"}})
    if (r.Batch && given) throw UsageError(std::string(name) + " non va con --batch");
  return r;
}

namespace Err = common::Err;
using platform::host::Kind;

// The nearest folder of the path (itself not included) that is a file:
// what stops the path; nullopt when none is.
std::optional<std::string> fileAbove(const std::string& host) {
  for (std::size_t slash = host.find('/', 1); slash != std::string::npos;
       slash = host.find('/', slash + 1))
    if (platform::host::kindOf(host.substr(0, slash)) == Kind::File) return host.substr(0, slash);
  return std::nullopt;
}

// A path that names a folder by its form alone: "dir/", ".", "..".
bool endsInFolder(const std::string& host) {
  return host.empty() || host.ends_with('/') || host == "." || host == ".." ||
         host.ends_with("/.") || host.ends_with("/..");
}

// The message of a file's failure: the host path as the user gave it and
// the real reason, in the program's words. `folder`: a folder was asked
// for (--drawing), else a file. A reason the error carries is said as it
// stands: "PATH: collegamento di un altro utente: non seguito".
std::string fileMessage(int number, const std::string& host, bool folder = false,
                        const std::string& reason = "") {
  if (!reason.empty()) return host.empty() ? reason : host + ": " + reason;
  const Kind kind = host.empty() ? Kind::Missing : platform::host::kindOf(host);
  if (!folder && !host.empty() && endsInFolder(host)) return host + ": manca il nome del file";
  if (!folder && kind == Kind::Folder) return host + " è una cartella";
  if (folder && (kind == Kind::File || kind == Kind::Other)) return host + " non è una cartella";
  switch (number) {
    case Err::FileNotFound:
      return "file " + host + " non trovato";
    case Err::PathNotFound:
      if (const std::optional<std::string> file = fileAbove(host))
        return *file + " non è una cartella";
      return "percorso " + host + " non esistente";
    case Err::WriteProtected:
      return host + (platform::host::readOnly(host) ? ": disco protetto dalla scrittura"
                                                    : ": permesso negato");
    case Err::DiskFull:
      return host + ": spazio su disco insufficiente";
    case Err::InputPastEnd:
      return "file " + host + " incompatibile con Canalix";
    default:
      break;
  }
  std::string text = platform::cp437ToUtf8(storage::errorMessage(number, {"", "C:", ""}));
  if (text.empty()) text = "errore " + std::to_string(number);
  return host.empty() ? text : host + ": " + text;
}

// A file named on the command line: the host path as given (what every
// message and result names; ".cnx" added to a project's name without an
// extension), its DOS form (what the project file holds) and the DOS path
// that reaches the host name itself.
struct FilePaths {
  std::string Host, Shown, Reach;
};
std::string projectPath(const std::string& given) {
  const std::string name = given.substr(given.find_last_of('/') + 1);
  if (endsInFolder(given) || name.find('.') != std::string::npos) return given;
  return given + ".cnx";
}
FilePaths filePaths(const std::string& given, bool project = false) {
  FilePaths paths;
  paths.Host = project ? projectPath(given) : given;
  const std::size_t slash = paths.Host.find_last_of('/');
  paths.Shown = platform::disk::dosPathOf(paths.Host);
  const std::string dir = paths.Shown.substr(0, paths.Shown.rfind('\\') + 1);
  paths.Reach = dir + (slash == std::string::npos ? paths.Host : paths.Host.substr(slash + 1));
  if (paths.Shown.ends_with('\\')) paths.Reach = paths.Shown;
  return paths;
}

std::string fileMessage(const common::NumberedError& e, const std::string& host,
                        bool folder = false) {
  return fileMessage(e.number(), host, folder, e.reason());
}

// The host name of the file, which the drawings are named after.
std::string fileName(const std::string& host) {
  return host.substr(host.find_last_of('/') + 1);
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

// What the output adds to a design's windows: the verifica, and the files
// written (host paths, the project first, then the drawings).
struct Additions {
  std::optional<Json> VerificaJson;
  std::string VerificaText;
  std::vector<std::string> Files;
  std::string Drawing;  // the drawing's PDF among them
};

// The verifica of the record's design for the woofer asked for.
void addVerifica(const Request& r, bool computedHere, Additions& add) {
  if (!r.WooferGiven) return;
  const design::Verifica v =
      design::verificaOf(record::Project, readWoofer(r.Woofer), computedHere);
  add.VerificaJson = verificaJson(v);
  add.VerificaText = verificaText(v);
}

// The flared duct corrected as --correct asks; the reason when it cannot be.
std::optional<std::string> corrected(const Request& r) {
  if (r.Correct) return correctDuct(record::Project);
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
    if (!add.Drawing.empty()) w.member("drawing", add.Drawing);
    if (!add.Files.empty()) {
      w.key("files").beginArray();
      for (const std::string& file : add.Files) w.text(file);
      w.endArray();
    }
    w.endObject();
    out << text << '\n';
  } else {
    out << designText(shown) << add.VerificaText;
  }
}

// Each file written, on the error stream.
void tellWritten(std::ostream& err, const Additions& add) {
  for (const std::string& file : add.Files) err << "scritto: " << file << '\n';
}

// The drawings of the record's flared duct in the host folder `dir`, named
// after the project's file (`project`, its host name; "" for none): the
// host paths of the three files, or the failure's message.
struct Drawn {
  std::vector<std::string> Files;
  std::string Failure;
};
Drawn drawDuct(const std::string& dir, const std::string& project,
               const drawing::DrawingOptions& options) {
  if (!drawing::pdfAvailable()) return {{}, std::string(design::DrawingUnavailable)};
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
    design::writeDuctDrawings(record::Project, dosDir, names, options, &failed);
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

// --woofer is for the kinds with a verifica; --drawing and --correct are
// the flared duct's.
void checkExponentialOnly(const Request& r, ProjectType type) {
  if (r.WooferGiven && procedureFor(type).Duct == nullptr) {
    std::string kinds;
    for (const design::Procedure& procedure : design::procedures())
      if (procedure.Duct != nullptr)
        kinds += (kinds.empty() ? "" : ", ") + std::string(procedure.CommandName);
    throw UsageError("--woofer vale per " + kinds);
  }
  if (type == ProjectType::Exponential) return;
  if (r.DrawingGiven) throw UsageError("--drawing vale solo per il condotto esponenziale");
  if (r.Correct) throw UsageError("--correct vale solo per il condotto esponenziale");
}

// The project file through the atomic writer, the path shown written into
// it.
void saveProject(const FilePaths& paths) {
  if (paths.Shown.ends_with('\\') || platform::host::kindOf(paths.Host) == Kind::Folder)
    common::raiseError(common::Err::BadFileName);
  storage::StringSink text;
  storage::LineWriter lines(text);
  storage::writeProject(lines, paths.Shown);
  platform::disk::ReplacementFile file(paths.Reach);
  file.write(text.Text);
  file.commit();
  record::markSaved();
}

// The drawings where asked for, then the design on `out` and the files
// written on `err`. A drawing that fails still leaves the design written.
int drawAndWrite(const Request& r, const std::string& project, const ShownDesign& shown,
                 Additions& add, std::ostream& out, std::ostream& err) {
  Drawn drawn;
  if (r.DrawingGiven) {
    drawn = drawDuct(r.Drawing, project.empty() ? "" : fileName(project),
                     {r.DrawingPanels, r.SvgWhole});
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
  if (!outcome.Made) notMade = outcome.Reason;
  if (!notMade) notMade = corrected(r);
  if (notMade) {
    if (r.Json) {
      std::string text;
      JsonWriter w(text, 2);
      w.beginObject();
      failedMembers(w, type, inputs, *notMade);
      w.endObject();
      out << text << '\n';
    }
    err << "tunedport: " << *notMade << '\n';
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
  std::vector<InputValue> inputs = formInputs(type, p);
  // What the file does not hold: the panels' thickness and the multiple
  // ducts' diameter.
  for (InputValue& in : inputs)
    if ((type == ProjectType::Exponential && in.Name == "SPan") ||
        (type == ProjectType::MultipleDucts && in.Name == "Dm"))
      in.Value.reset();
  if (const std::optional<std::string> notMade = corrected(r)) {
    err << "tunedport: " << *notMade << '\n';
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
