#include "platform/qt/qt_serial_port.h"

#include "platform/qt/qt_modules.h"
#include "platform/qt/serial_module.h"
#include "platform/serial_port.h"

#include <memory>
#include <stdexcept>

namespace valdore {

namespace {

// The serial module's functions, loaded on the first opening of a line; nothing and why when
// it cannot be loaded (a later opening tries again).
const FonctionsModuleSerie* module_serie(std::string& raison) {
  static const FonctionsModuleSerie* fonctions = nullptr;
  if (fonctions) return fonctions;
  try {
    auto entree = reinterpret_cast<FonctionFonctionsSerie>(
        charger_entree_module(dossiers_modules(), NOM_MODULE_SERIE, ENTREE_VERSION_MODULE_SERIE,
                              VERSION_MODULE_SERIE, ENTREE_MODULE_SERIE, "serial line"));
    fonctions = entree();
  } catch (const std::runtime_error& e) {
    raison = e.what();
  }
  return fonctions;
}

// A line of the module, made when it is first opened: a line that is never opened loads
// nothing.
class LigneSerieQt : public LigneSerie {
 public:
  ~LigneSerieQt() override {
    if (ligne_) f_->detruire(ligne_);
  }
  bool ouvrir(const ReglagesPortSerie& r, std::string& raison) override {
    if (!ligne_) {
      f_ = module_serie(raison);
      if (!f_) return false;
      ligne_ = f_->creer(
          [](void* contexte) {
            auto* l = static_cast<LigneSerieQt*>(contexte);
            if (l->sur_reception) l->sur_reception();
          },
          this);
    }
    return f_->ouvrir(ligne_, r, raison);
  }
  void fermer() override {
    if (ligne_) f_->fermer(ligne_);
  }
  bool ouverte() const override { return ligne_ && f_->ouverte(ligne_); }
  bool ecrire(const std::string& octets) override { return ligne_ && f_->ecrire(ligne_, octets); }
  std::string lire() override { return ligne_ ? f_->lire(ligne_) : std::string(); }

 private:
  const FonctionsModuleSerie* f_ = nullptr;
  LigneModuleSerie* ligne_ = nullptr;
};

}  // namespace

void installer_pilote_serie_qt() {
  installer_pilote_serie([] { return std::make_unique<LigneSerieQt>(); });
}

}  // namespace valdore
