// Desktop services: opening a document or a web page with the desktop's default program, and
// starting a program with a list of arguments (never through a shell, so that no argument can
// change what runs). The programs install the Qt service; until then, and in tests, a
// recording service keeps the requests and starts nothing.
#pragma once

#include <string>
#include <vector>

namespace valdore {

enum class GenreDocument : uint8_t {
  fichier,      // a local file (a plain path or a "file:" address)
  adresse_web,  // "http:", "https:", "ftp:" or "mailto:"
  refuse,       // any other scheme: not opened
};

// Sorts out what ouvrir_document is given ("C:\..." is a path, not a scheme).
GenreDocument genre_document(const std::string& chemin_ou_adresse);

// The arguments of a command line, split as Qt's QProcess::splitCommand does: blanks (space,
// tab, line ends, and the code page's no-break space 0xA0) separate them, double quotes keep
// blanks inside one, and three double quotes in a row stand for one double quote. Nothing
// is run and no shell ever sees them.
std::vector<std::string> arguments_de_commande(const std::string& ligne);

class ServicesBureau {
 public:
  virtual ~ServicesBureau() = default;
  // Opens a file or a web address with the desktop's default program; false when it is of no
  // kind that may be opened or when the desktop refused it.
  bool ouvrir_document(const std::string& chemin_ou_adresse);
  // Starts a program, detached, with its arguments; false when it could not start.
  virtual bool lancer_processus(const std::string& programme,
                                const std::vector<std::string>& arguments,
                                const std::string& dossier_travail = "") = 0;

 protected:
  virtual bool ouvrir(const std::string& chemin_ou_adresse, GenreDocument genre) = 0;
};

ServicesBureau& bureau();
// nullptr: back to the recording service. The caller keeps it alive.
void installer_bureau(ServicesBureau* b);

class BureauEnregistreur : public ServicesBureau {
 public:
  struct Processus {
    std::string programme;
    std::vector<std::string> arguments;
    std::string dossier_travail;
  };
  ~BureauEnregistreur() override;
  bool lancer_processus(const std::string& programme, const std::vector<std::string>& arguments,
                        const std::string& dossier_travail = "") override;
  // Documents asked to be opened (refused ones included) and processes asked to start.
  const std::vector<std::string>& documents() const { return documents_; }
  const std::vector<Processus>& processus() const { return processus_; }
  bool reussite = true;  // what the requests answer

 protected:
  bool ouvrir(const std::string& chemin_ou_adresse, GenreDocument genre) override;

 private:
  std::vector<std::string> documents_;
  std::vector<Processus> processus_;
};

}  // namespace valdore
