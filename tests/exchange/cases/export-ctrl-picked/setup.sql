INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (1, 'E-1', '一', 0)
INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (2, 'E-2', '二', 0)
INSERT INTO 在庫データ (通し番号, 品番, 商品名, フォルダＩＤ) VALUES (3, 'E-3', '三', 0)
