#pragma once

#include <QObject>

namespace kairu {

// The account's onboarding answers, profession and age group ("accountSettings"). The record and its
// repository come with the account settings issue.
class AccountSettingManager : public QObject
{
    Q_OBJECT

public:
    explicit AccountSettingManager(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace kairu
