#pragma once

// The scene graph node the painted items draw with: triangles whose
// vertices carry their own colour, node and material owned by the node.

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

// Opaque: every vertex colour is opaque, so the triangles draw in the
// renderer's opaque pass, unblended and behind nothing (the same shader).
inline QSGGeometryNode* newColoredTrianglesNode(int vertexCount = 0, bool opaque = false)
{
    auto* node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), vertexCount);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    auto* material = new QSGVertexColorMaterial;
    if (opaque)
        material->setFlag(QSGMaterial::Blending, false);
    node->setMaterial(material);
    node->setFlag(QSGNode::OwnsMaterial);
    return node;
}
