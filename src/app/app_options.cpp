/*
 * Turns the argument list into one checked request, or into a single line saying why it is
 * refused. The parser first splits the arguments, then repeated options are refused, and help and
 * version are answered before the remaining checks. After that come the design argument, conflicts
 * between the modes, and the values of the chosen mode. The request is filled along the way, so
 * after a refusal it may be half set and should not be used.
 */
#include "app/app_options.h"

#include <cmath>

#include <QCommandLineParser>
#include <QFileInfo>

#include "app/exit_scripts.h"

namespace fnav::qt {

namespace {

// The formats a picture is written in, by the extension the user gave it.
QByteArray PictureFormat(const QString& file) {
  // The suffix is what follows the last dot, so "run.2.PNG" gives "png" and then "PNG". An empty
  // result means no known format, and ReadRequest refuses the file.
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == "png") return "PNG";
  if (suffix == "jpg" || suffix == "jpeg") return "JPEG";
  if (suffix == "bmp") return "BMP";
  return {};
}

}  // namespace

QString ReadRequest(const QStringList& arguments, AppRequest& request) {
  QCommandLineParser parser;
  parser.setApplicationDescription("Fuzzy navigation simulator");
  const QCommandLineOption help({"h", "help"}, "Show this help.");
  const QCommandLineOption screenshot(
      "screenshot", "Save a picture of the window after a short run (.png, .jpg, .jpeg or .bmp).", "FILE");
  const QCommandLineOption ticks("ticks", "Timer ticks to run before the picture (default 50; with --screenshot).",
                                 "N", "50");
  const QCommandLineOption measure(
      "measure-ticks",
      QString("Run Game at 1 ms for SECONDS (up to %1) and print the tick rate.").arg(MaxMeasureSeconds), "SECONDS");
  // The tests' sessions are no user's business: the help and the man page leave them out.
  const QCommandLineOption script = [] {
    QCommandLineOption o("script", "Run a scripted session (for the tests).", "NAME");
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    return o;
  }();
  const QCommandLineOption version("version", "Show the version.");
  const QList<QCommandLineOption> options{help, version, screenshot, ticks, measure, script};
  parser.addOptions(options);
  parser.addPositionalArgument("DESIGN", "A design file to start with instead of the built-in design.", "[DESIGN]");
  // parse() hands errors back, where process() would print them and exit the program itself.
  if (!parser.parse(arguments)) return parser.errorText();

  // An option given twice is a mistake: which one was meant is anybody's guess.
  const QStringList given = parser.optionNames();
  for (const QCommandLineOption& o : options) {
    qsizetype times = 0;
    // The parser lists each option under the name that was typed, so the counts of all its names
    // are added: "-h --help" makes 2 and is refused.
    for (const QString& name : o.names()) times += given.count(name);
    if (times > 1) return QString("--%1 given more than once").arg(o.names().last());
  }
  if (parser.isSet(help)) {
    request.Mode = AppMode::Help;
    // Without an application object yet, Qt cannot know the program's name.
    request.Text = parser.helpText().replace("<executable_name>", "fuzzynav");
    return {};
  }
  if (parser.isSet(version)) {
    request.Mode = AppMode::Version;
    return {};
  }
  if (parser.positionalArguments().size() > 1)
    return QString("unexpected argument '%1'").arg(parser.positionalArguments().at(1));
  if (!parser.positionalArguments().isEmpty()) request.Design = parser.positionalArguments().first();

  QStringList modes;
  for (const QCommandLineOption* o : {&screenshot, &measure, &script})
    if (parser.isSet(*o)) modes << "--" + o->names().first();
  // With two modes given the text reads "--screenshot and --measure-ticks cannot be used
  // together".
  if (modes.size() > 1) return QString("%1 cannot be used together").arg(modes.join(" and "));
  if (parser.isSet(ticks) && !parser.isSet(screenshot)) return "--ticks needs --screenshot FILE";

  if (parser.isSet(screenshot)) {
    request.Mode = AppMode::Screenshot;
    request.File = parser.value(screenshot);
    request.Format = PictureFormat(request.File);
    if (request.Format.isEmpty())
      return QString("cannot tell the picture format of '%1': name it .png, .jpg, .jpeg or .bmp").arg(request.File);
    bool ok = true;
    // Without --ticks this converts the option's default "50", so both cases take the same path.
    // Text such as "1.5" clears ok.
    request.Ticks = parser.value(ticks).toInt(&ok);
    if (!ok || request.Ticks < 0)
      return QString("--ticks needs a whole number of 0 or more, not '%1'").arg(parser.value(ticks));
  } else if (parser.isSet(measure)) {
    request.Mode = AppMode::MeasureTicks;
    bool ok = true;
    request.Seconds = parser.value(measure).toDouble(&ok);
    // Qt's number parser accepts "inf" and "nan", hence the finite test. The upper bound of 86400
    // s becomes 86,400,000 ms in MeasureTicks, which fits the int passed to its timer.
    if (!ok || !std::isfinite(request.Seconds) || !(request.Seconds > 0) || request.Seconds > MaxMeasureSeconds)
      return QString("--measure-ticks needs a positive number of seconds up to %1 (a day), not '%2'")
          .arg(MaxMeasureSeconds)
          .arg(parser.value(measure));
  } else if (parser.isSet(script)) {
    request.Mode = AppMode::Script;
    request.Script = parser.value(script);
    // The returned function is tested for null and dropped, so nothing of the session runs here.
    if (!EndingScript(request.Script)) return QString("unknown script '%1'").arg(request.Script);
    if (!request.Design.isEmpty()) return "a design file cannot be used with --script";
  }
  return {};
}

}  // namespace fnav::qt
