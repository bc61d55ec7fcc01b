#pragma once

#include <QString>
#include <QStringList>

// The account setting's fields, listed once: `AccountSetting`, `AccountSettingOptional` and their JSON forms
// are generated from this table, so a field added here reaches all of them.
//
//   X(field name, type)
//
// The JSON keys are the field names, snake-cased by the app's coders ("onboarding_issue", "age_group").
#define KAIRU_ACCOUNT_SETTING_FIELDS(X)                                                                      \
    X(onboardingIssue, QStringList)                                                                          \
    X(onboardingGoal, QStringList)                                                                           \
    X(onboardingPomodoroFamiliarity, QString)                                                                \
    X(onboardingExpectation, QString)                                                                        \
    X(profession, QString)                                                                                   \
    X(ageGroup, QString)
