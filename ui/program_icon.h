#pragma once

#include <QIcon>
#include <QPixmap>

// The program's one icon: a small canopy in 16 colours, drawn at 32 x 32 and
// 16 x 16 pixels. Every window carries it; the About window also shows it.
// Both return copies of the same shared pictures, made on first use, after
// the application has been created.
QIcon ProgramIcon();
// The 32 x 32 picture.
QPixmap ProgramIconPixmap();
