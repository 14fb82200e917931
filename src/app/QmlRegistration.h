#pragma once

class QGuiApplication;
class QQmlApplicationEngine;
class QQmlEngine;

// The two ways the QML interface reaches the program: its registered types
// and the root-context properties. Both run once, on the GUI thread, after
// the managers and libraries exist and before "qrc:/qml/main.qml" is loaded.

// Registers every QML-visible class as a module of its own (URI and type
// name the class name, version 1.0). All are uncreatable, with the class name
// as the refusal text, except the item EqualizerWidget; then the NetworkInfo
// meta type.
void registerTypes();

// Installs the mixer manager's offline placeholder as the current device and
// publishes the root-context properties in their fixed order, then adds the
// image providers.
void setContextProperties(QQmlApplicationEngine& engine, QGuiApplication& application);

// The pictures the documents ask for by "image://": "tinted" (a resource
// picture in one colour, TintedImageProvider).
void addImageProviders(QQmlEngine& engine);
