// Desktop services on Qt: documents and web pages open with the desktop's default program
// (QDesktopServices), programs start detached with their argument list (QProcess, no shell).
#pragma once

#include "platform/desktop.h"

namespace valdore {

class BureauQt : public ServicesBureau {
 public:
  ~BureauQt() override;
  bool lancer_processus(const std::string& programme, const std::vector<std::string>& arguments,
                        const std::string& dossier_travail = "") override;

 protected:
  bool ouvrir(const std::string& chemin_ou_adresse, GenreDocument genre) override;
};

}  // namespace valdore
