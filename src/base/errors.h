// The program's single error class and the ways to raise it.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace valdore {

// Raised by every operation of the program that meets a wrong value; callers catch it
// around each user action, and the window layer logs what reaches it and goes on.
class erreur_gene : public std::exception {
 public:
  explicit erreur_gene(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

// Cuts the message to 300 characters, turns "annuler" into its text in the chosen
// language, prefixes "ERROR: " unless it begins with "warn" or "error", traces it, raises.
[[noreturn]] void erreur(const std::string& message);
// With log set, as erreur; otherwise raises the message as it is, without logging.
[[noreturn]] void lever_erreur(const std::string& message, bool log);

// Reports of errors met on wrong values, sent on by the web layer to the maker's service in
// the background; nothing is sent until a sender is installed. A failing sender is ignored.
void installer_rapport_erreur(std::function<void(const std::string&)> envoi);
// The sender installed (empty when none).
std::function<void(const std::string&)> rapport_erreur_installe();
void rapporter_erreur(const std::string& texte);

// ---- failures that go no further ----
// A catch (...) never stays empty: it names what it swallows and logs it with these.

// The exception being handled, named: "erreur_gene: <message>", "std::exception: <what>", or
// "unknown exception". Only inside a catch block.
std::string exception_en_cours();
// Logs "swallowed in <ou>: <exception_en_cours()>" in the run log and, in development mode,
// on the developer console; never raises (when even that fails, the line goes to the
// standard error stream). Only inside a catch block.
void noter_exception_avalee(const std::string& ou) noexcept;
// The same straight on the standard error stream, for the console and the run log
// themselves, whose own failures cannot be written through them.
void noter_exception_stderr(const std::string& ou) noexcept;

// The first n characters followed by "..." when the text is longer than n.
std::string tronquer_points(const std::string& texte, size_t n);

}  // namespace valdore
