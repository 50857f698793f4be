// Draws GEARTRAIN.BMP, the picture of a typical change-gear train that the Help text
// points to. Run at build time: draw_geartrain <output file>.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QtMath>
#include <cstdio>

namespace {

// Pitch radius per tooth, so that meshing gears sit at the sum of their radii.
constexpr double kRadiusPerTooth = 1.25;
constexpr double kToothDepth = 6.0;

struct Gear {
  QPointF centre;
  int teeth;
  double Radius() const { return teeth * kRadiusPerTooth; }
};

// The centre of a gear of `teeth` meshing with `from`, in the direction `degrees`
// (clockwise from the right, as the screen's y axis points down).
Gear MeshWith(const Gear& from, int teeth, double degrees) {
  const double distance = from.Radius() + teeth * kRadiusPerTooth;
  const double angle = qDegreesToRadians(degrees);
  return {from.centre + QPointF(distance * qCos(angle), distance * qSin(angle)), teeth};
}

QPainterPath GearOutline(const Gear& gear) {
  const double outer = gear.Radius() + kToothDepth / 2;
  const double inner = gear.Radius() - kToothDepth / 2;
  const double pitch = 2 * M_PI / gear.teeth;
  QPainterPath path;
  for (int tooth = 0; tooth < gear.teeth; ++tooth) {
    const double start = tooth * pitch;
    // Root, flank up, tip, flank down: a trapezoid tooth per pitch.
    const double corners[4][2] = {{start, inner},
                                  {start + pitch * 0.25, outer},
                                  {start + pitch * 0.5, outer},
                                  {start + pitch * 0.75, inner}};
    for (const auto& [angle, radius] : corners) {
      const QPointF point = gear.centre + QPointF(radius * qCos(angle), radius * qSin(angle));
      if (path.elementCount() == 0) {
        path.moveTo(point);
      } else {
        path.lineTo(point);
      }
    }
  }
  path.closeSubpath();
  return path;
}

void DrawGear(QPainter& painter, const Gear& gear, const QColor& fill) {
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(fill);
  painter.drawPath(GearOutline(gear));
  painter.setBrush(Qt::white);
  painter.drawEllipse(gear.centre, 9.0, 9.0);
  painter.setBrush(Qt::black);
  painter.drawEllipse(gear.centre, 3.0, 3.0);
}

// A caption in a box at `at`, with a leader line to the gear it names.
void Label(QPainter& painter, const QString& text, QPointF at, QPointF target) {
  const QRectF box = painter.fontMetrics().boundingRect(text).adjusted(-5, -3, 5, 3);
  const QRectF placed = box.translated(at - box.center());
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(placed.center(), target);
  painter.setBrush(QColor(255, 255, 225));
  painter.drawRect(placed);
  painter.drawText(placed, Qt::AlignCenter, text);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_geartrain <output.bmp>\n");
    return 2;
  }

  QImage image(760, 560, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  font.setPixelSize(14);
  painter.setFont(font);

  const Gear spindle{{150, 110}, 40};
  const Gear tumbler = MeshWith(spindle, 22, 55);
  const Gear firstDriver = MeshWith(tumbler, 32, 105);
  const Gear compoundDriven = MeshWith(firstDriver, 64, 15);
  const Gear compoundDriver{compoundDriven.centre, 24};
  const Gear leadscrew = MeshWith(compoundDriver, 56, 70);

  const QColor behind(200, 215, 235);
  const QColor front(150, 185, 150);
  DrawGear(painter, spindle, QColor(220, 220, 220));
  DrawGear(painter, tumbler, QColor(235, 225, 190));
  DrawGear(painter, firstDriver, front);
  DrawGear(painter, compoundDriven, behind);
  DrawGear(painter, leadscrew, front);
  DrawGear(painter, compoundDriver, front);

  Label(painter, "Spindle", spindle.centre + QPointF(-90, -40), spindle.centre);
  Label(painter, "Tumbler / idler", tumbler.centre + QPointF(150, -40), tumbler.centre);
  Label(painter, "Driver (first, at spindle speed)", firstDriver.centre + QPointF(-20, 130),
        firstDriver.centre + QPointF(-10, 20));
  Label(painter, "Driven (on compound stud)", compoundDriven.centre + QPointF(150, -110),
        compoundDriven.centre + QPointF(40, -40));
  Label(painter, "Driver (on compound stud)", compoundDriven.centre + QPointF(250, -40),
        compoundDriven.centre + QPointF(15, -5));
  Label(painter, "Driven (leadscrew)", leadscrew.centre + QPointF(190, 40),
        leadscrew.centre + QPointF(30, 10));

  painter.setPen(Qt::black);
  painter.drawText(QRectF(20, 460, 720, 90), Qt::AlignLeft,
                   "A typical change-gear train.\n"
                   "Threads per inch cut = leadscrew TPI x (Driven x Driven) / (Driver x Driver)\n"
                   "A simple train has one Driver and one Driven gear, joined by idler gears.");
  painter.end();

  if (!image.save(QString::fromLocal8Bit(argv[1]), "BMP")) {
    std::fprintf(stderr, "draw_geartrain: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
