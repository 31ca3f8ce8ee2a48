#pragma once
// The common error reporter, the problem window's texts and the error log.
#include <QString>
#include <optional>

// Tells the user of the current error (vb::Err()) in the problem window and appends the report
// to the error log of the data root.
void se_VirheRaportti(int paikka, const QString& moduuli, const QString& rutiini,
                      const std::optional<QString>& vaihe = std::nullopt);
