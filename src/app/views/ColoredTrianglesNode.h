#pragma once

// The scene graph node the painted items draw with: triangles whose
// vertices carry their own colour, node and material owned by the node.

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

inline QSGGeometryNode* newColoredTrianglesNode(int vertexCount = 0)
{
    auto* node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), vertexCount);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    node->setMaterial(new QSGVertexColorMaterial);
    node->setFlag(QSGNode::OwnsMaterial);
    return node;
}
