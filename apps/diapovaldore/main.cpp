// The display station: the tournament manager's code in display-station mode.
//
// Start options (all optional), for a station set up without a person at its keyboard and
// for the end-to-end tests:
//   --competition FILE   opens the competition of that main file, as its home page does. A
//                        display station opening a competition as a file is warned first;
//                        naming the file on the command line is the user's explicit choice
//                        to open it, so that one warning is taken as answered yes (every
//                        other question goes to the screen)
//   --script NAME        then runs the display script of that name (the Script menu's item)
//   --report DIR         writes on the standard output the station's UDP port once it is
//                        bound ("udp port N", where the display selector's page commands
//                        arrive), then one line each time the document window shows another
//                        page ("shown TYPE MODEL page N/M") and a picture of the window in DIR
//                        (MODEL_page_N.png, MODEL without its ".txt")
#include "base/interaction.h"
#include "base/texts.h"
#include "documents/document_engine.h"
#include "documents/windows/document_window.h"
#include "lang/objects.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/qt_texts.h"
#include "shell/main_commands.h"
#include "shell/main_window.h"
#include "shell/startup.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

struct Options {
  std::string competition, script, rapport;
};

Options lire_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--competition" && i + 1 < argc)
      o.competition = argv[++i];
    else if (a == "--script" && i + 1 < argc)
      o.script = argv[++i];
    else if (a == "--report" && i + 1 < argc)
      o.rapport = argv[++i];
    else
      std::cerr << "diapovaldore: unknown option " << a << "\n";
  }
  return o;
}

// The port of the program while the competition of the option opens: the warning about an
// opening as a file is answered yes; everything else goes to the program's own port.
class PortOuvertureDemandee : public valdore::Interaction {
 public:
  explicit PortOuvertureDemandee(valdore::Interaction& port) : p_(port) {}
  void message(valdore::SorteMessage g, const std::string& t) override { p_.message(g, t); }
  bool avertissement(const std::string& t) override { return p_.avertissement(t); }
  bool question(valdore::SorteQuestion g, const std::string& t, bool d) override {
    if (t.rfind(valdore::texte_maj("dangereuxparfichier1"), 0) == 0) return true;
    return p_.question(g, t, d);
  }
  void choix_gen(const std::string& t, const std::string& c, bool a, bool& ok, std::string& l,
                 int& i) override {
    p_.choix_gen(t, c, a, ok, l, i);
  }
  void lire_entier(const std::string& t, int& v, bool& ok, bool a) override {
    p_.lire_entier(t, v, ok, a);
  }
  void lire_champs(const std::string& g1, const std::string& g2, const std::string& g3,
                   const std::string& t, const std::string& l2, const std::string& l3,
                   std::string& t1, std::string& t2, std::string& t3, int largeur,
                   bool& ok) override {
    p_.lire_champs(g1, g2, g3, t, l2, l3, t1, t2, t3, largeur, ok);
  }
  void lire_deux_entiers(const std::string& t, const std::string& l2, int& e1, int& e2,
                         bool& ok) override {
    p_.lire_deux_entiers(t, l2, e1, e2, ok);
  }
  void saisir_mot_de_passe(const std::string& i, std::string& m, bool& ok) override {
    p_.saisir_mot_de_passe(i, m, ok);
  }
  std::optional<std::string> choisir_nom_fichier(const valdore::DemandeNomFichier& d) override {
    return p_.choisir_nom_fichier(d);
  }
  void rapport(valdore::SorteRapport s, const std::string& t) override { p_.rapport(s, t); }
  void aide(const std::string& c) override { p_.aide(c); }
  int questions_ouvertes() const override { return p_.questions_ouvertes(); }

 private:
  valdore::Interaction& p_;
};

// Each page the document window shows: a line, and a picture of its window.
void rapporter_pages(const std::string& dossier) {
  auto* minuterie = new QTimer(qApp);
  auto vu = std::make_shared<std::string>();
  // The picture waiting for the window to show its new caption: its file name.
  auto photo = std::make_shared<std::string>();
  QObject::connect(minuterie, &QTimer::timeout, [dossier, vu, photo] {
    valdore::Tfiche_imp* f = valdore::fenetre_documents();
    if (!f || !f->visible()) return;
    valdore::MoteurDocument& m = f->moteur();
    if (m.page_affichee < 1) return;
    const std::string modele = valdore::get_prop_texte(m.modele, valdore::StrToSym("modele"));
    const std::string ligne = "shown " + m.typedoc + " " + modele + " page " +
                              std::to_string(m.page_affichee) + "/" + std::to_string(m.nbpages);
    if (ligne != *vu) {
      *vu = ligne;
      std::printf("%s\n", ligne.c_str());
      std::fflush(stdout);
      *photo = dossier + "/" + modele.substr(0, modele.rfind(".txt")) + "_page_" +
               std::to_string(m.page_affichee) + ".png";
    }
    if (photo->empty()) return;
    const QString titre = valdore::vers_qstring(f->legende());
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == titre) {
        w->grab().save(QString::fromStdString(*photo));
        photo->clear();
        return;
      }
  });
  minuterie->start(100);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const Options options = lire_options(argc, argv);
  valdore::installer_services_qt();
  const valdore::DossiersAppli dossiers = valdore::dossiers_par_defaut();
  const valdore::ResultatDemarrage demarrage =
      valdore::demarrer_programme(/*mode_diapo=*/true, dossiers);
  valdore::TFicheAppli fiche(/*mode_diapo=*/true);
  QApplication::setApplicationName(QString::fromLatin1(fiche.titre_produit().c_str()));
  valdore::init_appli(fiche, dossiers, demarrage);
  if (fiche.arret_en_cours) return 1;
  // The Qt window is made once the main window is complete: made before, it would follow
  // each menu item and control that initAppli adds, one by one (rebuilding the menus).
  valdore::FenetreQt fenetre(fiche);
  fiche.montrer();
  if (!options.rapport.empty()) {
    std::printf("udp port %d\n", fiche.port_udp);
    std::fflush(stdout);
    rapporter_pages(options.rapport);
  }
  if (!options.competition.empty() || !options.script.empty())
    QTimer::singleShot(0, [&fiche, options] {
      if (!options.competition.empty() && fiche.ouvrir_ceci) {
        valdore::Interaction* avant = valdore::interaction_installee();
        PortOuvertureDemandee demande(valdore::interaction());
        valdore::installer_interaction(&demande);
        const bool ouverte = fiche.ouvrir_ceci(options.competition, false, false);
        valdore::installer_interaction(avant);
        if (!ouverte)
          std::fprintf(stderr, "diapovaldore: the competition could not be opened: %s\n",
                       options.competition.c_str());
      }
      if (!options.script.empty()) valdore::lancer_script(options.script);
    });
  return app.exec();
}
